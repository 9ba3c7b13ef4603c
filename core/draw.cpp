// SPDX-License-Identifier: MIT
#include "core/draw.h"

#include <cmath>

// Scales u to a whole number: 0.345 with range 100 gives 35.
float drawWhole(float u, int range)
{
    return float(std::floor(double(u) * double(range)) + 1.0);
}
