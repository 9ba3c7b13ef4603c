// SPDX-License-Identifier: MIT
#include "form2.h"

Form2::Form2(Runtime &runtime)
    : Form(runtime)
{
}
