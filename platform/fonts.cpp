// SPDX-License-Identifier: MIT
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// A family that can show the game's texts at any design size: Cyrillic letters, and outlines. A
// raster face (Windows' own "MS Sans Serif" is one) comes in a few pixel sizes only and, outside
// a Russian Windows, without Cyrillic: Qt would draw it at another size or take the letters from
// some other font.
bool drawable(const QString &family)
{
    return QFontDatabase::hasFamily(family) && QFontDatabase::isSmoothlyScalable(family) &&
           QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic);
}

#ifdef Q_OS_WIN
bool isLinuxStandIn(const QString &family)
{
    return family == Fonts::liberationSans || family == Fonts::dejaVuSans || family == Fonts::liberationMono;
}
#endif

} // namespace

QString Fonts::familyFor(const QString &face)
{
    // Where the face itself cannot serve, in order of preference.
    static const QHash<QString, QStringList> substitutes = {
        {msSansSerif.toString(), {microsoftSansSerif, liberationSans}},
        {verdana.toString(), {dejaVuSans}},
        {courierNew.toString(), {liberationMono}},
    };
    // Asked once per face; the font database does not change while the game runs.
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(face);
    if (known != resolved.cend())
        return known.value();
    const QStringList candidates = QStringList{face} + substitutes.value(face);
    auto found = std::find_if(candidates.cbegin(), candidates.cend(), drawable);
    // With none of them fit, the first one there is, and Qt's own choice beyond that.
    if (found == candidates.cend())
        found = std::find_if(candidates.cbegin(), candidates.cend(), [](const QString &family) {
            return QFontDatabase::hasFamily(family);
        });
    const QString family = found == candidates.cend() ? face : *found;
    resolved.insert(face, family);
    return family;
}

QFont Fonts::design(QStringView face, qreal points, int weight, bool italic)
{
    QFont font(familyFor(face.toString()));
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
#ifdef Q_OS_WIN
    // Where font smoothing is off (Wine's default), Windows draws TrueType text through its
    // monochrome rasteriser, whose hinting of the Linux faces drops thin glyphs: Liberation Sans at
    // 11 px paints "!" blank, although the layout keeps room for it. Smoothed, every glyph shows.
    if (isLinuxStandIn(font.family()))
        font.setStyleStrategy(QFont::PreferAntialias);
#endif
    return font;
}

QFont Fonts::design(const Design::Font &font)
{
    return design(font.face, font.points, font.weight, font.italic);
}

QFont Fonts::windowDefault()
{
    return design(windowDefaultDesign);
}
