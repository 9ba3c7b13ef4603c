// SPDX-License-Identifier: MIT
#include "platform/captionframe.h"
#include "platform/controls.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace {

// Paints a captioned frame into an image and checks single pixels against the geometry the frame
// reports: a box whose top line is broken around the caption, or unbroken when there is none. A
// second test checks where frames and the labels inside them land in pixels. This is the back
// colour that the pixel tests look for, and it must match the one given to setColours().
const QColor back(0, 0, 0xC0);

// The match is exact, so a pixel only partly covered by a line or a letter already counts as
// painted.
bool isBack(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y) == back;
}

} // namespace

class TestCaptionFrame : public QObject
{
    Q_OBJECT

private slots:
    // Set before any frame is built, because the height and width of a caption follow from the
    // font.
    void initTestCase() { QApplication::setFont(Fonts::windowDefault()); }

    void captionBreaksTheTopLine_data();
    void captionBreaksTheTopLine();
    void childrenStandRelativeToTheFrameCorner();
};

void TestCaptionFrame::captionBreaksTheTopLine_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("a short caption") << QStringLiteral("Приколы:");
    QTest::newRow("a long caption") << QStringLiteral("Угадайте число от 1 до 100 за 7 попыток:");
    QTest::newRow("no caption: an unbroken box") << QString();
}

void TestCaptionFrame::captionBreaksTheTopLine()
{
    QFETCH(QString, caption);
    QWidget window;
    window.resize(360, 120);
    // Positions and sizes are given in units of 15 to a pixel: the frame stands at 8, 8 and
    // measures 329 by 89, which fits in the window of 360 by 120.
    CaptionFrame *frame = Controls::frame(&window, "Frame2", {120, 120, 4935, 1335}, caption);
    // The colour numbers hold blue in the high byte and red in the low one, so 0x00C00000 is the
    // blue of the constant above.
    Controls::setColours(frame, 0x00C00000, 0x00FFFFFF);
    QCOMPARE(frame->accessibleName(), caption);

    // grab() paints the frame without the window being shown.
    const QImage image = frame->grab().toImage();
    const int line = frame->topLineY();
    const int right = frame->width() - 1;
    const int bottom = frame->height() - 1;
    QVERIFY(line > 0 && line < frame->height() / 2);

    // The box: its top line left and right of the caption, the left, right and bottom edges.
    QVERIFY(!isBack(image, 3, line));
    QVERIFY(!isBack(image, right - 3, line));
    QVERIFY(!isBack(image, 0, bottom / 2));
    QVERIFY(!isBack(image, right, bottom / 2));
    QVERIFY(!isBack(image, frame->width() / 2, bottom));
    // Filled with the back colour inside the box and above its top line.
    QVERIFY(isBack(image, frame->width() / 2, bottom / 2 + 10));
    QVERIFY(isBack(image, 2, line - 2));

    const QRect gap = frame->captionGap();
    if (caption.isEmpty()) {
        QVERIFY(gap.isNull());
        // Every column between the corners is looked at, here 2 to 325, so a gap of even one pixel
        // is found.
        for (int x = 2; x < right - 2; ++x)
            QVERIFY2(!isBack(image, x, line), qPrintable(QString::number(x)));
        return;
    }
    // The top line stops either side of the caption: no line under or through it.
    const QRect text = frame->captionRect();
    QVERIFY(gap.left() > 2 && gap.right() < right - 2);
    // The row below is checked too, so that a line two pixels thick cannot show through beside the
    // caption.
    for (int x = gap.left(); x < text.left(); ++x)
        QVERIFY2(isBack(image, x, line) && isBack(image, x, line + 1), qPrintable(QString::number(x)));
    for (int x = text.right() + 1; x <= gap.right(); ++x)
        QVERIFY2(isBack(image, x, line) && isBack(image, x, line + 1), qPrintable(QString::number(x)));
    // The pixels just outside the gap belong to the line again, so the gap is no wider than the
    // frame says.
    QVERIFY(!isBack(image, gap.left() - 1, line));
    QVERIFY(!isBack(image, gap.right() + 1, line));

    // The caption is written in the caption colour (its strokes' cores at least near it, white
    // against blue), within its place.
    int captionPixels = 0;
    for (int y = 0; y <= text.bottom(); ++y) {
        for (int x = text.left(); x <= text.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The back colour has no red or green at all, so these two channels tell the white
            // strokes from it; blue is high in both.
            if (pixel.red() > 200 && pixel.green() > 200)
                ++captionPixels;
        }
    }
    // More than one bright pixel per character: "Приколы:" has 8 characters and needs at least 9.
    QVERIFY2(captionPixels > caption.size(), qPrintable(QString::number(captionPixels)));
}

void TestCaptionFrame::childrenStandRelativeToTheFrameCorner()
{
    QWidget window;
    CaptionFrame *frame = Controls::frame(&window, "Frame1", {120, 1560, 4935, 1335}, QStringLiteral("Приколы:"));
    QLabel *label = Controls::label(frame, "Label7", {120, 240, 4695, 975}, QStringLiteral("текст"));
    QCOMPARE(frame->geometry(), QRect(8, 104, 329, 89));
    // The label's place counts from the frame's outer corner, not from below its caption: 8 + 8
    // across and 104 + 16 down give 16, 120.
    QCOMPARE(label->mapTo(&window, QPoint(0, 0)), QPoint(16, 120));
    QCOMPARE(label->size(), QSize(313, 65));
}

QTEST_MAIN(TestCaptionFrame)
#include "tst_captionframe.moc"
