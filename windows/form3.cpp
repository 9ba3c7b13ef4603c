// SPDX-License-Identifier: MIT
#include "form3.h"

Form3::Form3(Runtime &runtime)
    : Form(runtime)
{
}
