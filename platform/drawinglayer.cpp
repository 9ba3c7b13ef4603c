// SPDX-License-Identifier: MIT
#include "platform/drawinglayer.h"

#include "platform/design.h"
#include "platform/fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Far beyond any window, yet safe to turn into an int.
constexpr double pixelLimit = 1.0e6;

int toPixel(double value)
{
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, -pixelLimit, pixelLimit));
}

QColor colourOf(qint32 value)
{
    // System colours (&H800000nn) come out of a signed value as negative numbers.
    return Design::colour(quint32(value));
}

} // namespace

qint32 roundColour(double value)
{
    double whole = std::floor(value);
    const double rest = value - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return qint32(std::clamp(whole, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max())));
}

DrawingLayer::DrawingLayer(QWidget &surface, QSize sizeTwips, const QColor &backColour, const QFont &windowFont)
    : m_surface(surface)
    , m_image(Design::sizePx(sizeTwips.width(), sizeTwips.height()), QImage::Format_RGB32)
    , m_backColour(backColour)
    , m_windowFace(windowFont.family())
    , m_font(windowFont)
    , m_foreColour(surface.palette().color(QPalette::WindowText))
{
    m_image.fill(m_backColour);
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(repaintIntervalMs);
    QObject::connect(&m_repaintTimer, &QTimer::timeout, &m_repaintTimer, [this] { flush(); });
}

QPoint DrawingLayer::pixelAt(float x, float y)
{
    // A pixel covers the twips from its own left (top) edge up to the next pixel's.
    return QPoint(toPixel(std::floor(double(x) / Design::twipsPerPixel)), toPixel(std::floor(double(y) / Design::twipsPerPixel)));
}

int DrawingLayer::pixels(float twips)
{
    return toPixel(std::round(double(twips) / Design::twipsPerPixel));
}

void DrawingLayer::clear()
{
    m_image.fill(m_backColour);
    changed(m_image.rect());
}

void DrawingLayer::circle(float x, float y, float radius, qint32 colour)
{
    const QPoint centre = pixelAt(x, y);
    const int r = pixels(std::max(radius, 0.0f));
    const QRect visible = QRect(centre.x() - r, centre.y() - r, 2 * r + 1, 2 * r + 1) & m_image.rect();
    if (visible.isEmpty())
        return;

    const QRgb rgb = colourOf(colour).rgb();
    // Straight into the pixels (RGB32: one QRgb each), since this runs up to a thousand times a
    // second.
    uchar *const bits = m_image.bits();
    const qsizetype bytesPerLine = m_image.bytesPerLine();
    const auto plot = [&](int dx, int dy) {
        const int px = centre.x() + dx;
        const int py = centre.y() + dy;
        if (visible.contains(px, py))
            reinterpret_cast<QRgb *>(bits + py * bytesPerLine)[px] = rgb;
    };
    // Midpoint circle: walks one octant and mirrors it, one pixel per step, so the outline is
    // exactly one pixel wide; a radius of 0 sets just the centre.
    int dx = r;
    int dy = 0;
    int error = 1 - r;
    while (dx >= dy) {
        plot(dx, dy);
        plot(dy, dx);
        plot(-dy, dx);
        plot(-dx, dy);
        plot(-dx, -dy);
        plot(-dy, -dx);
        plot(dy, -dx);
        plot(dx, -dy);
        ++dy;
        if (error < 0) {
            error += 2 * dy + 1;
        } else {
            --dx;
            error += 2 * (dy - dx) + 1;
        }
    }
    changed(visible);
}

void DrawingLayer::point(float x, float y, qint32 colour)
{
    const QPoint pixel = pixelAt(x, y);
    if (!m_image.rect().contains(pixel))
        return;
    m_image.setPixel(pixel, colourOf(colour).rgb());
    changed(QRect(pixel, QSize(1, 1)));
}

void DrawingLayer::setCurrentPosition(float x, float y)
{
    m_position = pixelAt(x, y);
}

void DrawingLayer::setFontFace(const QString &face)
{
    m_font.setFamily(face.isEmpty() ? m_windowFace : Fonts::familyFor(face));
}

void DrawingLayer::setFontSize(float points)
{
    if (points > 0)
        m_font.setPointSizeF(points);
}

void DrawingLayer::setTransparentBackground(bool on)
{
    m_transparent = on;
}

void DrawingLayer::setForeColour(qint32 colour)
{
    m_foreColour = colourOf(colour);
}

void DrawingLayer::print(const QString &text)
{
    QPainter painter(&m_image);
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font, &m_image);
    // The position is the top-left corner of the line; Qt draws from the baseline.
    const QPoint baseline = m_position + QPoint(0, metrics.ascent());
    QRect area = metrics.boundingRect(text).translated(baseline);
    if (!m_transparent) {
        const QRect cell(m_position, QSize(metrics.horizontalAdvance(text), metrics.height()));
        painter.fillRect(cell, m_backColour);
        area |= cell;
    }
    painter.setPen(m_foreColour);
    painter.drawText(baseline, text);
    // A little room for antialiased and slanted edges.
    changed(area.adjusted(-2, -2, 2, 2) & m_image.rect());
}

void DrawingLayer::paint(QPainter &painter, const QRect &exposed) const
{
    const QRect area = exposed & m_image.rect();
    if (!area.isEmpty())
        painter.drawImage(area, m_image, area);
}

void DrawingLayer::changed(const QRect &area)
{
    if (area.isEmpty())
        return;
    m_dirty += area;
    if (!m_repaintTimer.isActive())
        m_repaintTimer.start();
}

void DrawingLayer::flush()
{
    m_surface.update(m_dirty);
    m_dirty = QRegion();
}
