// SPDX-License-Identifier: MIT
// Design values as the windows were laid out: positions and sizes in twips, colours as
// &H00BBGGRR numbers. These helpers turn them into Qt's logical pixels and colours.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace Design {

inline constexpr int twipsPerPixel = 15;

// Twips to logical pixels, to the nearest pixel. Qt scales logical pixels on high-DPI screens.
constexpr int px(int twips)
{
    return (twips + (twips >= 0 ? twipsPerPixel / 2 : -twipsPerPixel / 2)) / twipsPerPixel;
}

// A design rectangle: left, top, width, height in twips.
struct Twips
{
    int left, top, width, height;
    constexpr QRect toPixels() const { return QRect(px(left), px(top), px(width), px(height)); }
};

constexpr QSize sizePx(int widthTwips, int heightTwips)
{
    return QSize(px(widthTwips), px(heightTwips));
}

// System colours, &H800000nn: entry nn of the platform's colour table.
inline constexpr quint32 menuTextColour = 0x80000007;
inline constexpr quint32 buttonTextColour = 0x80000012;

// &H00BBGGRR to a colour; the system colours above come from the application's palette.
QColor colour(quint32 value);

} // namespace Design
