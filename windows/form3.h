// SPDX-License-Identifier: MIT
#pragma once

#include "platform/drawinglayer.h"
#include "platform/runtime.h"

#include <QTimer>

class QLabel;
class QPushButton;

// The splash window, shown at start until the player clicks its button. It is a borderless strip
// in the middle of the screen with a teaser line, the author's address pointing at the start
// button, and four timers that animate it: Timer1 draws a random circle and a white point,
// Timer2 spells "Играть" on the button, Timer3 prints the title in a new colour, Timer4 wipes the
// drawing and prints the version a step further along.
//
// The button hands over to the main window: the splash window is unloaded, its timers stop, and
// the main window (loaded and hidden since the start) becomes visible. Closing the splash window any
// other way ends the program.
class Form3 final : public Form
{
    Q_OBJECT
public:
    explicit Form3(Runtime &runtime);

protected:
    void Form_Load() override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void Command1_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Timer4_Timer();

private:
    void stopTimers();

    QLabel *Label2;
    QLabel *Label1;
    QPushButton *Command1;
    QTimer Timer1{this};
    QTimer Timer2{this};
    QTimer Timer3{this};
    QTimer Timer4{this};

    // The animation: the caption step of Timer2, and the place and directions of the version
    // text of Timer4 (1 growing, 0 shrinking).
    qint16 captionTick = 0;
    qint16 versionX = 0;
    qint16 dirX = 0;
    qint16 versionY = 0;
    qint16 dirY = 0;

    DrawingLayer drawing;
};
