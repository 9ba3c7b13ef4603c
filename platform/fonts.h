// SPDX-License-Identifier: MIT
#pragma once

#include "platform/design.h"

#include <QFont>
#include <QString>

namespace Fonts {

inline constexpr int normal = 400;
inline constexpr int bold = 700;

// The design's three faces.
inline const QString msSansSerif = QStringLiteral("MS Sans Serif");
inline const QString verdana = QStringLiteral("Verdana");
inline const QString courierNew = QStringLiteral("Courier New");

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
QFont design(const QString &face, qreal points, int weight = normal, bool italic = false);

QFont design(const Design::Font &font);

// The family that stands in for a design face here.
QString familyFor(const QString &face);

// The default font of the windows: "MS Sans Serif", 8.25 pt.
inline const Design::Font windowDefaultDesign{msSansSerif, 8.25};
QFont windowDefault();

} // namespace Fonts
