// SPDX-License-Identifier: MIT
#pragma once

#include "platform/runtime.h"

#include <QString>

class QLabel;
class QPushButton;

// The version-history window, centred on the screen, neither resizable nor movable. Only
// Command1 closes it; Esc does not.
class Form6 final : public Form
{
    Q_OBJECT
public:
    explicit Form6(Runtime &runtime);

private:
    void Command1_Click();

    QLabel *Label1;
    QPushButton *Command1;
};
