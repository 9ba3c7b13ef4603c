// SPDX-License-Identifier: MIT
// libFuzzer target: the leading-number parse that reads typed guesses. Any input must be read
// without a crash or a hang, and give the same value as a second reading written another way:
// the blanks removed by QString, the number matched by a regular expression, the value converted
// by strtod in the C locale.
//
// The first byte chooses how the rest is read: even, as UTF-8 (invalid sequences included, which
// QString turns into replacement characters); odd, as little-endian UTF-16 code units taken as
// they come, lone surrogate halves included.

#include "services/conversions.h"

#include <QRegularExpression>
#include <QString>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// Optional sign; digits with at most one point among or around them, at least one digit; an
// optional exponent that counts only with a digit. Possessive throughout, so that a long run of
// digits never backtracks.
const QRegularExpression numberPrefix(QStringLiteral(R"(^[+-]?+(?:[0-9]++(?:\.[0-9]*+)?+|\.[0-9]++)(?:[eE][+-]?+[0-9]++)?+)"));

double readIndependently(const QString &typed)
{
    QString kept = typed;
    kept.remove(u' ').remove(u'\t').remove(u'\n');
    // Only ASCII takes part in a number. Anything else (lone surrogates too) becomes a character
    // the expression does not match, so that it sees valid UTF-16.
    for (QChar &c : kept) {
        if (c.unicode() > 0x7f)
            c = u'?';
    }
    const QRegularExpressionMatch match = numberPrefix.match(kept);
    if (!match.hasMatch() || match.capturedLength() == 0)
        return 0.0;
    const std::string number = match.captured().toStdString();

    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    errno = 0;
    char *end = nullptr;
    const double value = strtod_l(number.c_str(), &end, cLocale);
    if (end != number.c_str() + number.size()) {
        std::fprintf(stderr, "strtod stopped early in %s\n", number.c_str());
        std::abort();
    }
    // Out of range: beyond the largest double gives infinity (strtod says so already), below the
    // smallest subnormal gives zero; subnormals themselves are values like any other.
    return value;
}

bool sameValue(double a, double b)
{
    if (a == 0.0 && b == 0.0)
        return true; // the sign of a zero makes no difference to a guess
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    QString typed;
    if (data[0] % 2 == 0) {
        typed = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    } else {
        typed.resize(qsizetype((size - 1) / 2));
        for (qsizetype i = 0; i < typed.size(); ++i)
            typed[i] = QChar(char16_t(data[1 + 2 * i] | (data[2 + 2 * i] << 8)));
    }

    const double parsed = leadingNumber(typed);
    const double expected = readIndependently(typed);
    if (std::isnan(parsed) || !sameValue(parsed, expected)) {
        std::fprintf(stderr, "leadingNumber gave %.17g, the independent reading %.17g, for %lld characters:\n%s\n",
                     parsed, expected, static_cast<long long>(typed.size()), qUtf8Printable(typed.left(200)));
        std::abort();
    }
    return 0;
}
