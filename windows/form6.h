// SPDX-License-Identifier: MIT
#pragma once

#include "runtime.h"

// The version-history window.
class Form6 final : public Form
{
    Q_OBJECT
public:
    explicit Form6(Runtime &runtime);
};
