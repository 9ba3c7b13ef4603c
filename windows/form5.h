// SPDX-License-Identifier: MIT
#pragma once

#include "platform/runtime.h"

#include <QString>

class QLabel;
class QPushButton;

// The rules window: the rules of the game on a white panel with a light bulb, and cmdOK (or
// Enter, or Esc) to close it. The player may move and resize it; its controls stay in place.
class Form5 final : public Form
{
    Q_OBJECT
public:
    explicit Form5(Runtime &runtime);

private:
    void cmdOK_Click();

    QLabel *Picture1; // a picture box: the bulb at its top-left corner, Label1 inside it
    QLabel *Label1;
    QPushButton *cmdOK;
};
