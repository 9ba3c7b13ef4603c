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

// The drawing operations. Coordinates are twips in the window's client area (origin top-left,
// y downwards), always absolute; colours are 32-bit &H00BBGGRR values. Whatever falls outside the
// client area is cut off.
class Drawing
{
public:
    virtual ~Drawing() = default;

    // Fills the client area with the back colour, wiping everything drawn or printed; the
    // window's controls are not part of the drawing and stay as they are.
    virtual void clear() = 0;
    // The outline of a full circle, one pixel wide, not filled. Any radius from 0 up.
    virtual void circle(float x, float y, float radius, qint32 colour) = 0;
    // Sets the one pixel at x, y.
    virtual void point(float x, float y, qint32 colour) = 0;

    // The settings the next print uses.
    // Top-left corner of the next printed text.
    virtual void setCurrentPosition(float x, float y) = 0;
    // An empty face keeps the window's own face.
    virtual void setFontFace(const QString &face) = 0;
    // Only the size changes; the style and weight stay as the window's font has them.
    virtual void setFontSize(float points) = 0;
    // When on, printing paints only the letters and leaves what lies behind them.
    virtual void setTransparentBackground(bool on) = 0;
    virtual void setForeColour(qint32 colour) = 0;
    // One line of text at the current position.
    virtual void print(const QString &text) = 0;
};

// A colour worked out as a double becomes a 32-bit &H00BBGGRR value by rounding to the nearest
// whole number, a half going to the even neighbour: 0.5 gives 0, 1.5 and 2.5 give 2.
qint32 roundColour(double value);

// The drawing of one window, kept in an image of its client area. The window paints the image
// from its paint event (paint()), under its child controls, so what is drawn survives a repaint
// until the next clear. Changes are gathered and the window is asked to repaint them at most
// about 60 times a second, however often something is drawn.
class DrawingLayer final : public Drawing
{
public:
    // surface: the window that paints the layer. sizeTwips: its client area. windowFont: the
    // window's design font, which printing starts from.
    DrawingLayer(QWidget &surface, QSize sizeTwips, const QColor &backColour, const QFont &windowFont);

    void clear() override;
    void circle(float x, float y, float radius, qint32 colour) override;
    void point(float x, float y, qint32 colour) override;
    void setCurrentPosition(float x, float y) override;
    void setFontFace(const QString &face) override;
    void setFontSize(float points) override;
    void setTransparentBackground(bool on) override;
    void setForeColour(qint32 colour) override;
    void print(const QString &text) override;

    // For the window's paint event: the part of the drawing that the event exposes.
    void paint(QPainter &painter, const QRect &exposed) const;

    const QImage &image() const { return m_image; }
    // The font the next print uses.
    const QFont &font() const { return m_font; }

    // The pixel that holds the point at x, y twips.
    static QPoint pixelAt(float x, float y);
    // A length in twips to whole pixels, to the nearest.
    static int pixels(float twips);

    // How long changes are gathered before the window is asked to repaint them.
    static constexpr int repaintIntervalMs = 16;

private:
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
