// SPDX-License-Identifier: MIT
#pragma once

#include "platform/runtime.h"

#include <QString>

class QLabel;
class QPushButton;

// The about window: the game's title, version and date, the author's credit and address. A click on
// the version label shows a hidden greeting. Borderless and without a task-bar button; cmdOK
// (or Enter, or Esc) closes it.
class Form2 final : public Form
{
    Q_OBJECT
public:
    explicit Form2(Runtime &runtime);

protected:
    void Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdOK_Click();
    void lblVersion_Click();

    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *Label1;
    QLabel *lblDescription;
    QWidget *Line1;
    QLabel *Label2;
    QPushButton *cmdOK;

    bool lblVersionPressed = false;
};
