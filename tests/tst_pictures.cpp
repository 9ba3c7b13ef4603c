// SPDX-License-Identifier: MIT
#include <QImage>
#include <QSet>
#include <QTest>

namespace {

// Loads a picture by its resource path and brings it to 32-bit ARGB, so that the tests read alpha
// and colour the same way whatever format the XPM loader chose. A picture that fails to load stays
// null through the conversion.
QImage picture(const char *path)
{
    return QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_ARGB32);
}

// Counts distinct ARGB values, so full transparency takes a place of its own beside the opaque
// colours. A null image has no rows and gives 0.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

} // namespace

// Pins down the two XPM pictures compiled in as resources: first their size and palette, then the
// icon region by region and the bulb at chosen points. Qt Test runs each _data slot first and then
// calls the slot of the same name once per row.
class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void picturesAre32By32With16ColoursAtMost_data();
    void picturesAre32By32With16ColoursAtMost();
    void iconIsTransparentAboveAndBelowItsRectangle();
    void iconRectangleHasABlackOutline();
    void iconBands_data();
    void iconBands();
    void bulbPixels_data();
    void bulbPixels();
};

void TestPictures::picturesAre32By32With16ColoursAtMost_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("application icon") << ":/icon.xpm";
    QTest::newRow("rules bulb") << ":/bulb.xpm";
}

void TestPictures::picturesAre32By32With16ColoursAtMost()
{
    QFETCH(QString, path);
    const QImage image = picture(path.toLatin1().constData());
    // Has to come before the colour count, which a null image would pass with 0.
    QVERIFY2(!image.isNull(), "the picture is not compiled into the program");
    QCOMPARE(image.size(), QSize(32, 32));
    QVERIFY(colourCount(image) <= 16);
}

// Covers rows 0 to 5 and 26 to 31; the rectangle fills the 20 rows between them, across the full
// width.
void TestPictures::iconIsTransparentAboveAndBelowItsRectangle()
{
    const QImage icon = picture(":/icon.xpm");
    for (int y = 0; y < 32; ++y) {
        if (y >= 6 && y <= 25)
            continue;
        for (int x = 0; x < 32; ++x)
            QVERIFY2(qAlpha(icon.pixel(x, y)) == 0, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    }
}

void TestPictures::iconRectangleHasABlackOutline()
{
    const QImage icon = picture(":/icon.xpm");
    // qRgb sets alpha to 255, so a transparent pixel does not pass for black.
    const QRgb black = qRgb(0, 0, 0);
    for (int x = 0; x < 32; ++x) {
        QCOMPARE(icon.pixel(x, 6), black);
        QCOMPARE(icon.pixel(x, 25), black);
    }
    for (int y = 6; y <= 25; ++y) {
        QCOMPARE(icon.pixel(0, y), black);
        QCOMPARE(icon.pixel(31, y), black);
    }
}

// Each band is six rows high: 7 to 12, 13 to 18 and 19 to 24. Together they fill the space between
// the outline rows 6 and 25.
void TestPictures::iconBands_data()
{
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("white band at the top") << 7 << QColor(255, 255, 255);
    QTest::newRow("pure blue band in the middle") << 13 << QColor(0, 0, 255);
    QTest::newRow("pure red band at the bottom") << 19 << QColor(255, 0, 0);
}

void TestPictures::iconBands()
{
    QFETCH(int, firstRow);
    QFETCH(QColor, colour);
    const QImage icon = picture(":/icon.xpm");
    for (int y = firstRow; y < firstRow + 6; ++y) {
        // Columns 0 and 31 belong to the outline.
        for (int x = 1; x <= 30; ++x)
            QVERIFY2(icon.pixel(x, y) == colour.rgb(), qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    }
}

void TestPictures::bulbPixels_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour"); // an invalid colour: transparent

    // A default-constructed QColor is invalid, which bulbPixels() takes as its sign to test alpha
    // alone.
    const QColor transparent;
    const QColor cyan(0, 255, 255), yellow(255, 255, 0), black(0, 0, 0), silver(192, 192, 192);
    QTest::newRow("top-left corner is transparent") << QPoint(0, 0) << transparent;
    QTest::newRow("bottom-right corner is transparent") << QPoint(31, 31) << transparent;
    QTest::newRow("top tip of the diamond is cyan") << QPoint(15, 0) << cyan;
    QTest::newRow("left tip of the diamond is cyan") << QPoint(0, 15) << cyan;
    QTest::newRow("right tip of the diamond is cyan") << QPoint(31, 16) << cyan;
    QTest::newRow("bottom tip of the diamond is cyan") << QPoint(16, 31) << cyan;
    QTest::newRow("diamond side is cyan where the bulb leaves it") << QPoint(4, 11) << cyan;
    QTest::newRow("inside the diamond beside the bulb is transparent") << QPoint(4, 15) << transparent;
    QTest::newRow("glass is yellow") << QPoint(12, 12) << yellow;
    QTest::newRow("glass right of the mark is yellow") << QPoint(19, 10) << yellow;
    QTest::newRow("bar of the exclamation mark is black") << QPoint(15, 10) << black;
    QTest::newRow("gap between bar and dot is yellow") << QPoint(15, 15) << yellow;
    QTest::newRow("dot of the exclamation mark is black") << QPoint(16, 17) << black;
    QTest::newRow("screw base is grey") << QPoint(15, 22) << silver;
}

void TestPictures::bulbPixels()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    const QImage bulb = picture(":/bulb.xpm");
    const QRgb seen = bulb.pixel(pixel);
    // For a transparent pixel the colour bits carry no meaning, so they are not compared. In the
    // other branch fromRgba keeps the alpha, so the pixel must also be fully opaque.
    if (!colour.isValid())
        QCOMPARE(qAlpha(seen), 0);
    else
        QCOMPARE(QColor::fromRgba(seen), colour);
}

// QImage and QColor need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
