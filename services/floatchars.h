// SPDX-License-Identifier: MIT
// Doubles to and from their shortest decimal text, in the C locale, as std::from_chars and
// std::to_chars do. The C++ library of the browser build (Emscripten's libc++) has no
// floating-point from_chars and to_chars; there floatchars_wasm.cpp does the same with the C
// library, elsewhere floatchars.cpp passes the calls on.
#pragma once

#include <charconv>

namespace FloatChars {

// std::from_chars(first, last, value) for a double, in the general format.
std::from_chars_result read(const char *first, const char *last, double &value);

// std::to_chars(first, last, value, std::chars_format::fixed).
std::to_chars_result writeFixed(char *first, char *last, double value);

// std::to_chars(first, last, value): the shortest text that reads back as the value, fixed or
// scientific, whichever is shorter (fixed when both are as long).
std::to_chars_result writeShortest(char *first, char *last, double value);

} // namespace FloatChars
