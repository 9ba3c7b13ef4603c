// SPDX-License-Identifier: MIT
#pragma once

#include "runtime.h"

// The splash window, shown at start until the player clicks its button.
class Form3 final : public Form
{
    Q_OBJECT
public:
    explicit Form3(Runtime &runtime);
};
