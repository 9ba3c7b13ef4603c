// SPDX-License-Identifier: MIT
#pragma once

#include "runtime.h"

// The main window: the game's display fields and its menus. Loaded at start, hidden until the splash window hands over.
class Form1 final : public Form
{
    Q_OBJECT
public:
    explicit Form1(Runtime &runtime);
};
