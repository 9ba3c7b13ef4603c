// SPDX-License-Identifier: MIT
#pragma once

#include "runtime.h"

// The rules window.
class Form5 final : public Form
{
    Q_OBJECT
public:
    explicit Form5(Runtime &runtime);
};
