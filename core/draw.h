// SPDX-License-Identifier: MIT
#pragma once

// A whole number from 1 to range out of a random value 0 <= u < 1: the whole part of u * range,
// plus 1. The product is formed in double precision; a single-precision product would round some
// values of u up to the next whole number.
float drawWhole(float u, int range);
