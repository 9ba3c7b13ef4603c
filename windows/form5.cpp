// SPDX-License-Identifier: MIT
#include "form5.h"

Form5::Form5(Runtime &runtime)
    : Form(runtime)
{
}
