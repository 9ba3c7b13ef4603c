// SPDX-License-Identifier: MIT
#pragma once

#include "core/maindisplay.h"
#include "platform/runtime.h"

class CaptionFrame;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;

// The main window: the game's display fields in two frames, the start time in hidden text boxes,
// and the menus that drive everything. The runtime loads it at start; its load handler hides it
// and opens the splash window, which makes it visible when the player clicks through. The guessing
// series writes its display (Text1, Label5, Label1, Label2, Label7) through MainDisplay.
class Form1 final : public Form, public MainDisplay
{
    Q_OBJECT
public:
    explicit Form1(Runtime &runtime);

    QString text1() const override;
    void setText1(const QString &text) override;
    void setLabel5(const QString &caption) override;
    void setLabel1(const QString &caption) override;
    void setLabel2(const QString &caption) override;
    void setLabel7(const QString &caption) override;

    void setVisible(bool visible) override;

protected:
    void Form_Load() override;

private:
    // Everything but the stores of the start time and the win count: the menus, the frames and
    // their display fields, and the window's size. Once.
    void completeWindow();

    void New_game_Click();
    void Exit_Click();
    void help_Click();
    void history_Click();
    void About_Click();

    QAction *menuItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut);

    QMenuBar *menuBar;
    // The window's own surface under the menu bar, which the design calls its client area: the
    // controls stand on it, and it carries the window's back colour and pointer.
    QWidget *clientArea;

    QMenu *Gae;
    QAction *New_game;
    QAction *Exit;
    QMenu *Spravka;
    QAction *help;
    QAction *history;
    QAction *About;

    CaptionFrame *Frame1;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label3;
    QLabel *Label2;
    QLabel *Label6;
    QLabel *Label1;
    CaptionFrame *Frame2;
    QLabel *Label7;
    QLineEdit *Text1;
    QLineEdit *Text2;
    QLineEdit *Text3;
    QLineEdit *Text4;

    bool complete = false;
};
