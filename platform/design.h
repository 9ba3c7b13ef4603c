// SPDX-License-Identifier: MIT
// Design values as the windows are designed: positions and sizes in twips, colours as
// &H00BBGGRR numbers, fonts by face, size and weight. Every window keeps its own in a table of
// the shapes below, at the top of its .cpp; these helpers turn them into Qt's logical pixels and
// colours.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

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

// A horizontal line from (left, y) to (right, y), both end points drawn: one pixel high.
constexpr Twips horizontalLine(int left, int right, int y)
{
    return Twips{left, y, right - left + twipsPerPixel, twipsPerPixel};
}

// System colours, &H800000nn: entry nn of the platform's colour table.
inline constexpr quint32 menuTextColour = 0x80000007;
inline constexpr quint32 buttonTextColour = 0x80000012;

// &H00BBGGRR to a colour; the system colours above come from the application's palette.
QColor colour(quint32 value);

// A design font: face (one of Fonts' three), size in points, weight (400 normal, 700 bold).
struct Font
{
    QStringView face; // one of the faces of platform/fonts.h, constants all
    qreal points;
    int weight = 400;
    bool italic = false;
};

// A control as designed. Its name is its design name and becomes its object name; its place and
// size are in twips within its container. What is left unset keeps the default: no caption, the
// platform's colours, the container's font, no border, no tooltip.
struct Control
{
    const char *name;
    Twips geometry;
    QString caption = {}; // a text box's text
    std::optional<quint32> back = {};
    std::optional<quint32> fore = {};
    std::optional<Font> font = {};
    bool border = false; // the single border, drawn sunken as the platform draws a control's edge
    QString toolTip = {};
};

enum class Placement {
    AtDesignPlace, // the client area's top-left corner at the design place on the screen
    Centred,       // in the middle of the screen; the design place is not used
};

// A window as designed: its design name and caption, its flags (border, title bar and its
// buttons), its client area on the screen, and what the window itself carries. The back colour
// and font are the window's own, which its controls inherit.
struct Window
{
    const char *name;
    QString caption;
    Qt::WindowFlags flags;
    Twips clientArea;
    Placement placement;
    bool fixedSize;
    bool icon; // the application icon; none otherwise
    std::optional<quint32> back = {};
    std::optional<Font> font = {};
    bool taskBarButton = true;
    bool movable = true;
};

} // namespace Design
