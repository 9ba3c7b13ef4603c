// SPDX-License-Identifier: MIT
// The windows on a screen that scales logical pixels by 2 (CTest sets QT_SCALE_FACTOR=2): the
// layout stays as designed in logical pixels, texts are drawn at the screen's resolution, and the
// pixel-art pictures grow by whole pixel blocks, never smoothed.
#include "windowfixture.h"
#include "platform/application.h"
#include "platform/pictures.h"
#include "platform/runtime.h"
#include "windows/form1.h"
#include "windows/form5.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Whether every 2 x 2 block of the image, starting at (left, top), is one colour, and equals the
// source pixel it stands for (transparent source pixels read against the given background).
bool isBlockCopyOf(const QImage &image, QPoint topLeft, const QImage &source, QRgb background)
{
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            QRgb expected = source.pixel(x, y);
            if (qAlpha(expected) == 0)
                expected = background;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    if ((image.pixel(topLeft.x() + 2 * x + dx, topLeft.y() + 2 * y + dy) | 0xff000000)
                        != (expected | 0xff000000))
                        return false;
                }
            }
        }
    }
    return true;
}

} // namespace

class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { fixture.start(); }
    void cleanup() { fixture.stop(); }

    void layoutKeepsItsLogicalPixels();
    void textIsDrawnAtTheScreensResolution();
    void bulbGrowsByWholePixels();
    void iconGrowsByWholePixels();

private:
    WindowFixture fixture;
    std::unique_ptr<Runtime> &runtime = fixture.runtime;
};

void TestHighDpi::initTestCase()
{
    Application::prepare(*qApp);
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestHighDpi::layoutKeepsItsLogicalPixels()
{
    Form1 *form1 = loadMainWindow<Form1>(*runtime);
    auto *clientArea = form1->findChild<QWidget *>(QStringLiteral("clientArea"));
    QVERIFY(clientArea);
    QCOMPARE(QRect(clientArea->mapTo(form1, QPoint(0, 0)) + form1->geometry().topLeft(), clientArea->size()),
             QRect(3, 49, 344, 200));
    auto *label7 = form1->findChild<QLabel *>(QStringLiteral("Label7"));
    QCOMPARE(label7->geometry(), QRect(8, 16, 313, 65));
}

void TestHighDpi::textIsDrawnAtTheScreensResolution()
{
    Form1 *form1 = loadMainWindow<Form1>(*runtime);
    auto *label7 = form1->findChild<QLabel *>(QStringLiteral("Label7"));
    const QPixmap shot = label7->grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    QCOMPARE(shot.size(), label7->size() * 2);
    // Glyph edges at the device resolution: some text pixel has a neighbour of another colour
    // within one device pixel, which an image drawn at 1x and doubled never has on odd columns.
    const QImage image = shot.toImage();
    bool oddEdge = false;
    for (int y = 0; y < image.height() && !oddEdge; ++y) {
        for (int x = 1; x + 1 < image.width(); x += 2)
            oddEdge = oddEdge || image.pixel(x, y) != image.pixel(x + 1, y);
    }
    QVERIFY(oddEdge);
}

void TestHighDpi::bulbGrowsByWholePixels()
{
    Form5 *rules = runtime->show<Form5>();
    const QPixmap picture = control<QLabel>(rules, "Picture1")->pixmap();
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(32, 32));
    const QImage shot = control<QLabel>(rules, "Picture1")->grab().toImage();
    const QPoint bulbAt = control<QLabel>(rules, "Picture1")->contentsRect().topLeft() * 2;
    QVERIFY(isBlockCopyOf(shot, bulbAt, QImage(QStringLiteral(":/bulb.xpm")), qRgb(255, 255, 255)));
}

void TestHighDpi::iconGrowsByWholePixels()
{
    const QIcon icon = Pictures::applicationIcon();
    const QImage doubled = icon.pixmap(QSize(64, 64), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(doubled.size(), QSize(64, 64));
    QVERIFY(isBlockCopyOf(doubled, QPoint(0, 0), QImage(QStringLiteral(":/icon.xpm")).convertToFormat(QImage::Format_ARGB32), 0));
}

QTEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
