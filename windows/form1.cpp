// SPDX-License-Identifier: MIT
#include "form1.h"

Form1::Form1(Runtime &runtime)
    : Form(runtime)
{
}
