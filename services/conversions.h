// SPDX-License-Identifier: MIT
// Conversions between numbers and the texts the game shows and stores.
#pragma once

#include <QString>
#include <QStringView>

// Reads a typed guess. Blanks, tabs and line feeds are dropped wherever they stand; then the
// longest prefix of the form [sign] digits-with-at-most-one-point [e|E [sign] digits] is read
// with the point as decimal separator whatever the locale. Text without such a prefix gives 0,
// a number too large for a double gives +/-infinity, one too small gives 0.
double leadingNumber(QStringView text);

// Whole values as plain integers ("0", "7", "-3"); other values in the shortest form that reads
// back to the same double, with the current locale's decimal separator.
QString numberToText(double value);

// Reads what numberToText wrote, in the same locale. Empty text counts as 0, as does text that is
// not a number.
double textToNumber(QStringView text);
