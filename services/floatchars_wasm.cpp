// SPDX-License-Identifier: MIT
// The browser build's doubles to and from text, with the C library (musl: its strtod rounds
// correctly, its printf writes exact digits, and both use '.' whatever the locale).
#include "services/floatchars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Copies the text, when it fits, and reports its length; else reports too large.
std::to_chars_result put(char *first, char *last, const std::string &text)
{
    if (text.size() > std::size_t(last - first))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

} // namespace

std::from_chars_result FloatChars::read(const char *first, const char *last, double &value)
{
    // from_chars takes an optional '-', no blanks, no '+' and no hexadecimal form: "0x1" is the 0
    // before the x. strtod would take all of these.
    const char *p = first;
    if (p != last && *p == '-')
        ++p;
    if (p == last || !(isDigit(*p) || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    if (*p == '0' && last - p >= 2 && (p[1] == 'x' || p[1] == 'X')) {
        value = first != p ? -0.0 : 0.0;
        return {p + 1, std::errc()};
    }
    const std::string text(first, last);
    char *end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, std::errc::invalid_argument};
    const char *stop = first + (end - text.c_str());
    if (errno == ERANGE)
        return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}

std::to_chars_result FloatChars::writeFixed(char *first, char *last, double value)
{
    // Large enough for any double written out in full.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    if (value != std::trunc(value) && std::isfinite(value)) {
        // Fixed with the shortest digits that read back: as many decimals as they need.
        for (int decimals = 1; decimals < 330; ++decimals) {
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
            if (std::strtod(buffer, nullptr) == value)
                break;
        }
    }
    return put(first, last, buffer);
}

std::to_chars_result FloatChars::writeShortest(char *first, char *last, double value)
{
    if (!std::isfinite(value) || value == 0.0) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%g", value);
        return put(first, last, buffer);
    }
    // The fewest significant digits that read back as the value, in scientific form: printf's
    // rounding of the exact value gives the nearest text of each length.
    char scientific[40];
    int digits = 1;
    for (; digits <= 17; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
        if (std::strtod(scientific, nullptr) == value)
            break;
    }
    // The same digits in fixed form.
    const char *mantissa = scientific;
    std::string sign;
    if (*mantissa == '-') {
        sign = "-";
        ++mantissa;
    }
    std::string significant;
    const char *p = mantissa;
    for (; *p && *p != 'e'; ++p) {
        if (isDigit(*p))
            significant.push_back(*p);
    }
    const int exponent = std::atoi(p + 1);
    const int count = int(significant.size());
    std::string fixed;
    if (exponent >= count - 1) {
        fixed = significant + std::string(std::size_t(exponent - (count - 1)), '0');
    } else if (exponent >= 0) {
        fixed = significant.substr(0, std::size_t(exponent + 1)) + "." + significant.substr(std::size_t(exponent + 1));
    } else {
        fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + significant;
    }
    fixed = sign + fixed;
    const std::string shortest = fixed.size() <= std::strlen(scientific) ? fixed : std::string(scientific);
    return put(first, last, shortest);
}
