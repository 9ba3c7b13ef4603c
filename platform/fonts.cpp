// SPDX-License-Identifier: MIT
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QHash>

QString Fonts::familyFor(const QString &face)
{
    static const QHash<QString, QString> substitutes = {
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
    };
    // Asked once per face; the font database does not change while the game runs.
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(face);
    if (known != resolved.cend())
        return known.value();
    const QString family = QFontDatabase::hasFamily(face) ? face : substitutes.value(face, face);
    resolved.insert(face, family);
    return family;
}

QFont Fonts::design(const QString &face, qreal points, int weight, bool italic)
{
    QFont font(familyFor(face));
    font.setPointSizeF(points);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return font;
}

QFont Fonts::windowDefault()
{
    return design(QStringLiteral("MS Sans Serif"), 8.25);
}
