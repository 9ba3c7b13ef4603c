// SPDX-License-Identifier: MIT
#include "form6.h"

Form6::Form6(Runtime &runtime)
    : Form(runtime)
{
}
