// SPDX-License-Identifier: MIT
#pragma once

#include "runtime.h"

// The about window.
class Form2 final : public Form
{
    Q_OBJECT
public:
    explicit Form2(Runtime &runtime);
};
