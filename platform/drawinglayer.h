// SPDX-License-Identifier: MIT
// Drawing on a window's own surface, the way the splash window animates: circles, points and
// printed text at positions in twips, and a clear that wipes them all.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QtGlobal>

class QPainter;
class QWidget;

// A colour worked out as a double becomes a 32-bit &H00BBGGRR value by rounding to the nearest
// whole number, a half going to the even neighbour: 0.5 gives 0, 1.5 and 2.5 give 2.
qint32 roundColour(double value);

// The drawing of one window, kept in an image of its client area. The window paints the image
// from its paint event (paint()), under its child controls, so what is drawn survives a repaint
// until the next clear. Changes are gathered and the window is asked to repaint them at most
// about 60 times a second, however often something is drawn.
class DrawingLayer final
{
public:
    // surface: the window that paints the layer. sizeTwips: its client area. windowFont: the
    // window's design font, which printing starts from.
    DrawingLayer(QWidget &surface, QSize sizeTwips, const QColor &backColour, const QFont &windowFont);

    // The drawing operations. Coordinates are twips in the window's client area (origin top-left,
    // y downwards), always absolute; colours are 32-bit &H00BBGGRR values. Whatever falls outside
    // the client area is cut off.

    // Fills the client area with the back colour, wiping everything drawn or printed; the
    // window's controls are not part of the drawing and stay as they are.
    void clear();
    // The outline of a full circle, one pixel wide, not filled. Any radius from 0 up.
    void circle(float x, float y, float radius, qint32 colour);
    void point(float x, float y, qint32 colour);

    // The settings the next print uses.
    // Top-left corner of the next printed text.
    void setCurrentPosition(float x, float y);
    // An empty face keeps the window's own face.
    void setFontFace(const QString &face);
    // Only the size changes; the style and weight stay as the window's font has them.
    void setFontSize(float points);
    // When on, printing paints only the letters and leaves what lies behind them.
    void setTransparentBackground(bool on);
    void setForeColour(qint32 colour);
    // One line of text at the current position.
    void print(const QString &text);

    // For the window's paint event: the part of the drawing that the event exposes.
    void paint(QPainter &painter, const QRect &exposed) const;

private:
    // The pixel that holds the point at x, y twips.
    static QPoint pixelAt(float x, float y);
    // A length in twips to whole pixels, to the nearest.
    static int pixels(float twips);

    // How long changes are gathered before the window is asked to repaint them.
    static constexpr int repaintIntervalMs = 16;

    void changed(const QRect &area);
    void flush();

    QWidget &m_surface;
    QImage m_image;
    QColor m_backColour;
    QString m_windowFace;
    QFont m_font;
    QPoint m_position;
    bool m_transparent = false;
    QColor m_foreColour;
    QRegion m_dirty;
    QTimer m_repaintTimer;
};
