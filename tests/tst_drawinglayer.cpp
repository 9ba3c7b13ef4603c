// SPDX-License-Identifier: MIT
#include "platform/design.h"
#include "platform/drawinglayer.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <cmath>

namespace {

// The splash window's client area: 6090 x 2070 twips, 406 x 138 pixels.
const QSize areaTwips(6090, 2070);
const QColor back(Qt::black);

QFont windowFont()
{
    return Fonts::design(Fonts::msSansSerif, 12, Fonts::normal, true);
}

// A window that paints a drawing layer as the splash window does, counting its repaints.
class Surface : public QWidget
{
public:
    explicit Surface(const QFont &font = windowFont())
        : layer(*this, areaTwips, back, font)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(Design::sizePx(areaTwips.width(), areaTwips.height()));
    }

    // What the layer shows when the window paints it all, on a canvas of the given size (the
    // window's own unless told) filled with magenta first.
    QImage shown(QSize canvas = QSize()) const
    {
        QImage image(canvas.isValid() ? canvas : size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter painter(&image);
        layer.paint(painter, image.rect());
        return image;
    }

    DrawingLayer layer;
    int paints = 0;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        painted += event->region();
        QPainter painter(this);
        layer.paint(painter, event->rect());
    }
};

// Pixels that differ from the back colour.
QList<QPoint> ink(const QImage &image)
{
    QList<QPoint> found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != back)
                found.append(QPoint(x, y));
        }
    }
    return found;
}

QRect bounds(const QList<QPoint> &points)
{
    QRect rect;
    for (const QPoint &point : points)
        rect |= QRect(point, QSize(1, 1));
    return rect;
}

} // namespace

class TestDrawingLayer : public QObject
{
    Q_OBJECT

private slots:
    void roundingHalvesGoToEven_data();
    void roundingHalvesGoToEven();
    void circleIsAThinOutline_data();
    void circleIsAThinOutline();
    void outputOutsideTheWindowIsCutOff_data();
    void outputOutsideTheWindowIsCutOff();
    void coloursAreReadAsBlueGreenRed_data();
    void coloursAreReadAsBlueGreenRed();
    void clearWipesEverythingDrawn();
    void printStartsAtTheCurrentPosition();
    void transparentPrintKeepsWhatIsBehind_data();
    void transparentPrintKeepsWhatIsBehind();
    void emptyFaceKeepsTheWindowFace();
    void fontSizeChangesOnlyTheSize();
    void repaintsAreGatheredAndCoverOnlyChanges();
    void drawingSurvivesARepaint();
};

void TestDrawingLayer::roundingHalvesGoToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("0.5 goes down to 0") << 0.5 << 0;
    QTest::newRow("1.5 goes up to 2") << 1.5 << 2;
    QTest::newRow("2.5 goes down to 2") << 2.5 << 2;
    QTest::newRow("8388607.5, half of white, goes up to 8388608") << 8388607.5 << 8388608;
    QTest::newRow("8388608.5 goes down to 8388608") << 8388608.5 << 8388608;
    QTest::newRow("2097151.875 rounds up") << 2097151.875 << 2097152;
    QTest::newRow("0.4999 rounds down") << 0.4999 << 0;
    QTest::newRow("white stays white") << 16777215.0 << 16777215;
    QTest::newRow("-0.5 goes up to 0") << -0.5 << 0;
    QTest::newRow("-1.5 goes down to -2") << -1.5 << -2;
}

void TestDrawingLayer::roundingHalvesGoToEven()
{
    QFETCH(double, value);
    QFETCH(qint32, expected);
    QCOMPARE(roundColour(value), expected);
}

void TestDrawingLayer::circleIsAThinOutline_data()
{
    QTest::addColumn<float>("radiusTwips");
    QTest::addColumn<int>("radiusPixels");
    // Centre 3000, 900 twips: pixel 200, 60.
    QTest::newRow("radius 0 sets the centre pixel only") << 0.0f << 0;
    QTest::newRow("radius under half a pixel sets the centre only") << 7.0f << 0;
    QTest::newRow("radius of one pixel") << 15.0f << 1;
    QTest::newRow("radius of four pixels") << 60.0f << 4;
    QTest::newRow("largest radius, 99.9 twips") << 99.9f << 7;
}

void TestDrawingLayer::circleIsAThinOutline()
{
    QFETCH(float, radiusTwips);
    QFETCH(int, radiusPixels);
    Surface surface;
    surface.layer.circle(3000, 900, radiusTwips, 0x0000FF);
    const QList<QPoint> drawn = ink(surface.shown());
    const QPoint centre(200, 60);

    if (radiusPixels == 0) {
        QCOMPARE(drawn, QList<QPoint>{centre});
        return;
    }
    // The four ends of the axes lie on the outline.
    for (const QPoint &end : {QPoint(radiusPixels, 0), QPoint(-radiusPixels, 0), QPoint(0, radiusPixels), QPoint(0, -radiusPixels)})
        QVERIFY2(drawn.contains(centre + end), qPrintable(QStringLiteral("no outline at %1, %2").arg(end.x()).arg(end.y())));
    // Every pixel lies on the outline: none inside it (no fill, no second ring), none beyond it.
    for (const QPoint &pixel : drawn) {
        const QPoint offset = pixel - centre;
        const double distance = std::hypot(offset.x(), offset.y());
        QVERIFY2(std::abs(distance - radiusPixels) < 0.8,
                 qPrintable(QStringLiteral("pixel %1, %2 off the outline").arg(offset.x()).arg(offset.y())));
        QCOMPARE(surface.shown().pixelColor(pixel), QColor(255, 0, 0));
    }
    QCOMPARE(bounds(drawn), QRect(centre - QPoint(radiusPixels, radiusPixels), QSize(2 * radiusPixels + 1, 2 * radiusPixels + 1)));
    // Closed: every column of the box holds a pixel of the top half and of the bottom half.
    for (int dx = -radiusPixels; dx <= radiusPixels; ++dx) {
        const auto inColumn = [&](bool top) {
            return std::any_of(drawn.cbegin(), drawn.cend(), [&](const QPoint &p) {
                return p.x() == centre.x() + dx && (top ? p.y() <= centre.y() : p.y() >= centre.y());
            });
        };
        QVERIFY2(inColumn(true) && inColumn(false), qPrintable(QStringLiteral("gap at column %1").arg(dx)));
    }
}

void TestDrawingLayer::outputOutsideTheWindowIsCutOff_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<QRect>("expectedBounds");
    QTest::newRow("point inside sets one pixel") << "point" << 1500.0f << 750.0f << QRect(100, 50, 1, 1);
    QTest::newRow("point in the last pixel of the window") << "point" << 6089.9f << 2069.9f << QRect(405, 137, 1, 1);
    QTest::newRow("point just below the window is not seen") << "point" << 100.0f << 2070.0f << QRect();
    QTest::newRow("point far below the window is not seen") << "point" << 5999.0f << 5999.0f << QRect();
    QTest::newRow("point just right of the window is not seen") << "point" << 6090.0f << 100.0f << QRect();
    // Radius 60 twips: 4 pixels.
    QTest::newRow("circle over the right edge keeps its left part") << "circle" << 6090.0f << 900.0f << QRect(402, 56, 4, 9);
    QTest::newRow("circle over the bottom edge keeps its top part") << "circle" << 3000.0f << 2070.0f << QRect(196, 134, 9, 4);
    QTest::newRow("circle wholly outside draws nothing") << "circle" << 6999.0f << 2999.0f << QRect();
    QTest::newRow("circle far left of the window draws nothing") << "circle" << -500.0f << 900.0f << QRect();
}

void TestDrawingLayer::outputOutsideTheWindowIsCutOff()
{
    QFETCH(QString, what);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QRect, expectedBounds);
    Surface surface;
    if (what == QLatin1String("point"))
        surface.layer.point(x, y, 0xFFFFFF);
    else
        surface.layer.circle(x, y, 60, 0xFFFFFF);
    const QList<QPoint> drawn = ink(surface.shown());
    QCOMPARE(bounds(drawn), expectedBounds);
    if (what == QLatin1String("point"))
        QVERIFY(drawn.size() <= 1);
}

void TestDrawingLayer::coloursAreReadAsBlueGreenRed_data()
{
    QTest::addColumn<qint32>("colour");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("&H000000FF is red") << qint32(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("&H0000FF00 is green") << qint32(0x00FF00) << QColor(0, 255, 0);
    QTest::newRow("&H00FF0000 is blue") << qint32(0xFF0000) << QColor(0, 0, 255);
    QTest::newRow("&H008080FF is light red") << qint32(0x8080FF) << QColor(255, 128, 128);
    QTest::newRow("8388608, half of white, is dark blue") << qint32(8388608) << QColor(0, 0, 128);
    QTest::newRow("&H80000012 is the button-text colour")
        << qint32(Design::buttonTextColour) << QApplication::palette("QPushButton").color(QPalette::ButtonText);
}

void TestDrawingLayer::coloursAreReadAsBlueGreenRed()
{
    QFETCH(qint32, colour);
    QFETCH(QColor, expected);
    Surface surface;
    surface.layer.clear();
    surface.layer.point(1500, 750, colour);
    QCOMPARE(surface.shown().pixelColor(100, 50), expected);

    surface.layer.setCurrentPosition(150, 150);
    surface.layer.setTransparentBackground(true);
    surface.layer.setForeColour(colour);
    surface.layer.setFontSize(36);
    surface.layer.print(QStringLiteral("Ж"));
    // The inside of a letter's stroke has the fore colour itself.
    const QImage image = surface.shown();
    bool found = false;
    for (int y = 10; y < 80 && !found; ++y) {
        for (int x = 10; x < 80 && !found; ++x)
            found = image.pixelColor(x, y) == expected;
    }
    QVERIFY(found);
}

void TestDrawingLayer::clearWipesEverythingDrawn()
{
    Surface surface;
    surface.layer.circle(3000, 900, 60, 0xFFFFFF);
    surface.layer.point(100, 100, 0xFFFFFF);
    surface.layer.setCurrentPosition(1500, 100);
    surface.layer.setTransparentBackground(true);
    surface.layer.setForeColour(0xFFFFFF);
    surface.layer.print(QStringLiteral("Игра 'Брамбуля'"));
    QVERIFY(ink(surface.shown()).size() > 20);

    surface.layer.clear();
    QVERIFY(ink(surface.shown()).isEmpty());
    // The drawing covers the client area, 406 x 138 pixels, and no more.
    const QImage wide = surface.shown(QSize(500, 200));
    QCOMPARE(wide.pixelColor(0, 0), back);
    QCOMPARE(wide.pixelColor(405, 137), back);
    QCOMPARE(wide.pixelColor(406, 137), QColor(Qt::magenta));
    QCOMPARE(wide.pixelColor(405, 138), QColor(Qt::magenta));
}

void TestDrawingLayer::printStartsAtTheCurrentPosition()
{
    Surface surface;
    surface.layer.setCurrentPosition(1500, 750); // pixel 100, 50
    surface.layer.setFontSize(12);
    surface.layer.setTransparentBackground(true);
    surface.layer.setForeColour(0xFFFFFF);
    const QString text = QStringLiteral("Версия 4.3");
    surface.layer.print(text);

    const QImage shown = surface.shown();
    const QFontMetrics metrics(windowFont(), &shown);
    const QRect drawn = bounds(ink(shown));
    // The position is the top-left corner of the line: the capital's top lies between the top
    // of the line and its baseline, and the letters start at the left edge (the slant of the
    // italic may lean a pixel or two past it).
    QVERIFY2(drawn.top() > 50 && drawn.top() < 50 + metrics.ascent(), qPrintable(QString::number(drawn.top())));
    QVERIFY2(drawn.bottom() < 50 + metrics.height(), qPrintable(QString::number(drawn.bottom())));
    QVERIFY2(drawn.left() >= 98 && drawn.left() <= 102, qPrintable(QString::number(drawn.left())));
    // One line, as wide as the text.
    QVERIFY2(std::abs(drawn.width() - metrics.horizontalAdvance(text)) <= 4, qPrintable(QString::number(drawn.width())));
    QVERIFY(drawn.height() <= metrics.height());
}

void TestDrawingLayer::transparentPrintKeepsWhatIsBehind_data()
{
    QTest::addColumn<bool>("transparent");
    QTest::newRow("transparent: the letters only") << true;
    QTest::newRow("opaque: the line's cell in the back colour") << false;
}

void TestDrawingLayer::transparentPrintKeepsWhatIsBehind()
{
    QFETCH(bool, transparent);
    Surface surface;
    // A point in the top-left corner of the line's cell, above the capital's top.
    surface.layer.point(1500, 750, 0x0000FF);
    surface.layer.setCurrentPosition(1500, 750);
    surface.layer.setTransparentBackground(transparent);
    surface.layer.setForeColour(0xFFFFFF);
    surface.layer.print(QStringLiteral("Версия 4.3"));
    QCOMPARE(surface.shown().pixelColor(100, 50), transparent ? QColor(255, 0, 0) : back);
}

void TestDrawingLayer::emptyFaceKeepsTheWindowFace()
{
    // The same line printed by a layer whose window font is the one the print should use.
    const auto printed = [](Surface &surface) {
        surface.layer.setCurrentPosition(150, 150);
        surface.layer.setTransparentBackground(true);
        surface.layer.setForeColour(0xFFFFFF);
        surface.layer.print(QStringLiteral("Шрифт Ё 4.3"));
        return surface.shown();
    };
    Surface inCourier(Fonts::design(Fonts::courierNew, 12, Fonts::normal, true));
    Surface inWindowFace(windowFont());
    const QImage courier = printed(inCourier);
    const QImage windowFace = printed(inWindowFace);
    QVERIFY(courier != windowFace);

    Surface surface;
    surface.layer.setFontFace(QStringLiteral("Courier New"));
    QCOMPARE(printed(surface), courier);
    surface.layer.clear();
    surface.layer.setFontFace(QString());
    QCOMPARE(printed(surface), windowFace);
}

void TestDrawingLayer::fontSizeChangesOnlyTheSize()
{
    const auto inkHeight = [](float points) {
        Surface surface;
        surface.layer.setCurrentPosition(150, 150);
        surface.layer.setFontSize(points);
        surface.layer.setTransparentBackground(true);
        surface.layer.setForeColour(0xFFFFFF);
        surface.layer.print(QStringLiteral("Ё"));
        // The print of a layer whose window font is the window's at that size: the style and
        // weight stay as they are.
        Surface sized(Fonts::design(Fonts::msSansSerif, points, Fonts::normal, true));
        sized.layer.setCurrentPosition(150, 150);
        sized.layer.setTransparentBackground(true);
        sized.layer.setForeColour(0xFFFFFF);
        sized.layer.print(QStringLiteral("Ё"));
        [&] { QCOMPARE(surface.shown(), sized.shown()); }();
        return bounds(ink(surface.shown())).height();
    };
    const int at12 = inkHeight(12);
    const int at18 = inkHeight(18);
    QVERIFY2(at12 >= 10 && at18 >= at12 * 13 / 10, qPrintable(QStringLiteral("%1 and %2").arg(at12).arg(at18)));
}

void TestDrawingLayer::repaintsAreGatheredAndCoverOnlyChanges()
{
    Surface surface;
    surface.show();
    // Shown, mapped and given the focus by the window manager, whose exposures are then over.
    QVERIFY(QTest::qWaitForWindowActive(&surface));
    QTRY_VERIFY(surface.paints > 0);
    QCoreApplication::processEvents();
    surface.paints = 0;
    surface.painted = QRegion();

    // Many ticks' worth of drawing with the posted events handled in between, as the event loop
    // does between timer ticks: no repaint each time.
    for (int i = 0; i < 50; ++i) {
        surface.layer.circle(750, 750, 30, 0xFFFFFF); // pixels 48..52, 48..52
        surface.layer.point(4500, 1500, 0xFFFFFF);    // pixel 300, 100
        QCoreApplication::sendPostedEvents();
    }
    QCOMPARE(surface.paints, 0);

    // Then one repaint for all of them, of what changed only.
    QTRY_COMPARE(surface.paints, 1);
    QVERIFY(surface.painted.contains(QRect(48, 48, 5, 5)));
    QVERIFY(surface.painted.contains(QPoint(300, 100)));
    QVERIFY(!surface.painted.contains(QPoint(200, 20)));
    QVERIFY(!surface.painted.contains(QPoint(405, 137)));
}

void TestDrawingLayer::drawingSurvivesARepaint()
{
    Surface surface;
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    surface.layer.circle(3000, 900, 60, 0x00FF00);
    surface.repaint();
    const QImage shown = surface.grab().toImage();
    QCOMPARE(shown.pixelColor(204, 60), QColor(0, 255, 0));
    QCOMPARE(shown.pixelColor(200, 60), back);
}

QTEST_MAIN(TestDrawingLayer)
#include "tst_drawinglayer.moc"
