// SPDX-License-Identifier: MIT
#pragma once

#include "platform/design.h"

#include <QFont>
#include <QString>
#include <QStringView>

namespace Fonts {

inline constexpr int normal = 400;
inline constexpr int bold = 700;

// The design's three faces. They and the window default below are constants, set before any
// code runs: the windows' design tables, set up before main() in units of their own, copy them,
// and an object made at run time could still be empty then.
inline constexpr QStringView msSansSerif = u"MS Sans Serif";
inline constexpr QStringView verdana = u"Verdana";
inline constexpr QStringView courierNew = u"Courier New";

// What stands in where a face cannot serve: Windows' TrueType counterpart of the raster face, and
// the fonts Debian ships with Cyrillic letters.
inline const QString microsoftSansSerif = QStringLiteral("Microsoft Sans Serif");
inline const QString liberationSans = QStringLiteral("Liberation Sans");
inline const QString dejaVuSans = QStringLiteral("DejaVu Sans");
inline const QString liberationMono = QStringLiteral("Liberation Mono");

// A design font by face, size in points and weight (400 normal, 700 bold). A face this machine
// lacks, or has without Cyrillic letters or only as a raster font, is replaced: "MS Sans Serif" by
// Windows' TrueType "Microsoft Sans Serif", and where that is missing too by a font Debian ships
// with Cyrillic letters: "MS Sans Serif" by Liberation Sans, "Verdana" by DejaVu Sans, "Courier
// New" by Liberation Mono.
QFont design(QStringView face, qreal points, int weight = normal, bool italic = false);

QFont design(const Design::Font &font);

// The family that stands in for a design face here.
QString familyFor(const QString &face);

// The default font of the windows: "MS Sans Serif", 8.25 pt.
inline constexpr Design::Font windowDefaultDesign{msSansSerif, 8.25};
QFont windowDefault();

} // namespace Fonts
