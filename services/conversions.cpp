// SPDX-License-Identifier: MIT
#include "services/conversions.h"

#include "services/floatchars.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace {

bool isDroppedBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The number a prefix matched by leadingNumber() stands for, when std::from_chars finds it outside
// the range of a double: decides between overflow (infinity) and underflow (zero).
double outOfRangeValue(const std::string &number)
{
    // Decimal magnitude: significant digits before the point plus the exponent, or minus the
    // zeros after the point. Positive means the value is at least 1.
    long long magnitude = 0;
    long long exponent = 0;
    bool seenPoint = false;
    bool seenSignificant = false;
    std::size_t i = (number[0] == '-') ? 1 : 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        const char c = number[i];
        if (c == '.') {
            seenPoint = true;
        } else if (!seenSignificant && c == '0') {
            if (seenPoint)
                --magnitude;
        } else {
            seenSignificant = true;
            if (!seenPoint)
                ++magnitude;
        }
    }
    if (i < number.size()) {
        ++i;
        bool negative = false;
        if (number[i] == '+' || number[i] == '-')
            negative = number[i++] == '-';
        for (; i < number.size(); ++i) {
            if (exponent < 1'000'000'000'000LL)
                exponent = exponent * 10 + (number[i] - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    const double sign = number[0] == '-' ? -1.0 : 1.0;
    if (seenSignificant && magnitude + exponent > 0)
        return sign * std::numeric_limits<double>::infinity();
    return sign * 0.0;
}

enum class State { Start, Sign, Integer, LonePoint, Fraction, ExponentMark, ExponentSign, Exponent };

// One step of the number grammar; no state when c cannot continue the number.
std::optional<State> step(State state, char16_t c)
{
    const bool digit = c >= u'0' && c <= u'9';
    const bool sign = c == u'+' || c == u'-';
    const bool point = c == u'.';
    const bool exponentMark = c == u'e' || c == u'E';
    switch (state) {
    case State::Start:
        if (sign)
            return State::Sign;
        [[fallthrough]];
    case State::Sign:
        if (digit)
            return State::Integer;
        if (point)
            return State::LonePoint;
        return {};
    case State::Integer:
        if (digit)
            return State::Integer;
        if (point)
            return State::Fraction;
        if (exponentMark)
            return State::ExponentMark;
        return {};
    case State::LonePoint:
        if (digit)
            return State::Fraction;
        return {};
    case State::Fraction:
        if (digit)
            return State::Fraction;
        if (exponentMark)
            return State::ExponentMark;
        return {};
    case State::ExponentMark:
        if (sign)
            return State::ExponentSign;
        [[fallthrough]];
    case State::ExponentSign:
    case State::Exponent:
        if (digit)
            return State::Exponent;
        return {};
    }
    return {};
}

bool isComplete(State state)
{
    return state == State::Integer || state == State::Fraction || state == State::Exponent;
}

} // namespace

double leadingNumber(QStringView text)
{
    // 'number' collects the characters of the grammar read so far; 'accepted' is its length at
    // the last point where it was a complete number, so that "5e" or "5e-" give back "5".
    State state = State::Start;
    std::string number;
    std::size_t accepted = 0;
    for (const QChar c : text) {
        if (isDroppedBlank(c))
            continue;
        const std::optional<State> next = step(state, c.unicode());
        if (!next)
            break;
        state = *next;
        number.push_back(char(c.unicode()));
        if (isComplete(state))
            accepted = number.size();
    }
    number.resize(accepted);
    if (number.empty())
        return 0.0;
    // std::from_chars takes no leading '+'.
    if (number[0] == '+')
        number.erase(0, 1);

    double value = 0.0;
    const auto [end, error] = FloatChars::read(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        return outOfRangeValue(number);
    if (error != std::errc() || end != number.data() + number.size())
        return 0.0; // cannot happen for a matched prefix; never report garbage
    return value;
}

QString numberToText(double value)
{
    // Large enough for any whole double written out in full (up to 309 digits) and its sign.
    std::array<char, 400> buffer;
    std::to_chars_result result;
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0
    if (std::isfinite(value) && value == std::trunc(value))
        result = FloatChars::writeFixed(buffer.data(), buffer.data() + buffer.size(), value);
    else
        result = FloatChars::writeShortest(buffer.data(), buffer.data() + buffer.size(), value);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());

    const QLocale locale;
    text.replace(u'.', locale.decimalPoint());
    if (text.startsWith(u'-'))
        text.replace(0, 1, locale.negativeSign());
    return text;
}

double textToNumber(QStringView text)
{
    const QLocale locale;
    QString plain = text.toString();
    if (plain.startsWith(locale.negativeSign()))
        plain.replace(0, locale.negativeSign().size(), u'-');
    plain.replace(locale.decimalPoint(), QStringLiteral("."));
    if (plain.isEmpty() || std::any_of(plain.cbegin(), plain.cend(), [](QChar c) { return c.unicode() > 127; }))
        return 0.0;
    const QByteArray ascii = plain.toLatin1();
    double value = 0.0;
    const auto [end, error] = FloatChars::read(ascii.constData(), ascii.constData() + ascii.size(), value);
    if (error != std::errc() || end != ascii.constData() + ascii.size())
        return 0.0;
    return value;
}
