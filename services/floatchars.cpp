// SPDX-License-Identifier: MIT
#include "services/floatchars.h"

std::from_chars_result FloatChars::read(const char *first, const char *last, double &value)
{
    // On failure value is left unchanged, so check ec before using it.
    return std::from_chars(first, last, value, std::chars_format::general);
}

std::to_chars_result FloatChars::writeFixed(char *first, char *last, double value)
{
    // No terminating null is written, and 1e100 needs 101 characters here.
    return std::to_chars(first, last, value, std::chars_format::fixed);
}

std::to_chars_result FloatChars::writeShortest(char *first, char *last, double value)
{
    return std::to_chars(first, last, value);
}
