// SPDX-License-Identifier: MIT
// The files that go beside the program: the hicolor icons as installed, the Windows icon file and
// the Windows version resource, all made at build time.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Checks the icons and the Windows resource script that the build produced, at paths compiled in
// as macros. initTestCase loads the source art once, and the installed PNGs are held against it
// and against a written plan of their rows. The images in the Windows icon are then compared with
// those PNGs, so that test is worth only as much as the PNG tests. One test runs the icon tool on
// an image of its own, and the resource script is checked as text.
class TestPackaging : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedIconHasItsSize_data();
    void installedIconHasItsSize();
    void integerUpscalesRepeatEverySourcePixel_data();
    void integerUpscalesRepeatEverySourcePixel();
    void iconRowsFollowTheDesign_data();
    void iconRowsFollowTheDesign();
    void sourceWhoseLinesAllDifferIsAveragedNotDropped();
    void windowsIconHoldsTheInstalledImages();
    void windowsResourceText_data();
    void windowsResourceText();
    void windowsResourceDeclaresItsCodePageBeforeAnyNonAsciiText();
    void windowsResourceNamesTheGeneratedIcon();

private:
    // Set once before the tests and only read after that. It is kept in ARGB32, so its pixels
    // compare directly with those of the converted icons.
    QImage source;
};

namespace {

const QString appId = QStringLiteral(BRAMBULYA_APP_ID);

// The first argument fills both places marked %1: size 48 gives 48x48/apps and then the file named
// by appId. The prefix macro has to be a string literal, since it is joined to the path at compile
// time.
QString installedIconPath(int size)
{
    return QStringLiteral(BRAMBULYA_TEST_PREFIX "/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId);
}

// Images compare equal only in the same format, and a PNG may load in several. Every image
// compared as a whole or by pixel goes through here first.
QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString readUtf8(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Comparisons cover all four channels, so a clear pixel must have zero colour as well as zero
// alpha. The colours made with qRgb below are fully opaque.
const QRgb transparent = qRgba(0, 0, 0, 0);
const QRgb black = qRgb(0, 0, 0);
const QRgb white = qRgb(255, 255, 255);
const QRgb blue = qRgb(0, 0, 255);
const QRgb red = qRgb(255, 0, 0);

} // namespace

void TestPackaging::initTestCase()
{
    source = argb(QImage(QStringLiteral(BRAMBULYA_ICON_SOURCE)));
    // A file that failed to load has size 0,0 and stops the run here; Qt Test runs no test
    // function after a failed initTestCase.
    QCOMPARE(source.size(), QSize(32, 32));
}

void TestPackaging::installedIconHasItsSize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d px is installed at its size", size) << size;
}

void TestPackaging::installedIconHasItsSize()
{
    QFETCH(int, size);
    QImageReader reader(installedIconPath(size));
    // Asked before reading. A missing file, or one that is no PNG, already fails here.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage icon = reader.read();
    QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
}

void TestPackaging::integerUpscalesRepeatEverySourcePixel_data()
{
    QTest::addColumn<int>("factor");
    QTest::newRow("32 px is the source itself") << 1;
    QTest::newRow("64 px repeats each pixel 2 x 2") << 2;
    QTest::newRow("128 px repeats each pixel 4 x 4") << 4;
    QTest::newRow("256 px repeats each pixel 8 x 8") << 8;
}

void TestPackaging::integerUpscalesRepeatEverySourcePixel()
{
    QFETCH(int, factor);
    const QImage icon = argb(QImage(installedIconPath(32 * factor)));
    // Checked before the loop, because it keeps x / factor and y / factor inside the source.
    QCOMPARE(icon.size(), source.size() * factor);
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            // Whole-number division maps a block of pixels to one source pixel: with factor 4,
            // columns 4 to 7 all give source column 1. Values in the message are eight hex digits
            // with alpha first.
            if (icon.pixel(x, y) != source.pixel(x / factor, y / factor))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, source pixel %4,%5 is %6")
                                     .arg(x).arg(y).arg(icon.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(x / factor).arg(y / factor)
                                     .arg(source.pixel(x / factor, y / factor), 8, 16, QLatin1Char('0'))));
        }
    }
}

// Each size as rows from the top: runs of transparent rows (t), the black outline (k), and the
// white (w), blue (b) and red (r) bands, which have the black outline at their two ends. Every
// pixel is a source colour (no blur), and the outline is one pixel on every side.
void TestPackaging::iconRowsFollowTheDesign_data()
{
    QTest::addColumn<int>("size");
    // Each run is a count and a letter, and the counts add up to the size: 3 + 1 + 3 + 2 + 3 + 1 +
    // 3 = 16 in the first row.
    QTest::addColumn<QString>("rows");
    QTest::newRow("16 px keeps the outline and all three bands") << 16 << "3t 1k 3w 2b 3r 1k 3t";
    QTest::newRow("22 px gives the bands equal heights") << 22 << "4t 1k 4w 4b 4r 1k 4t";
    QTest::newRow("24 px keeps the outline one pixel thick") << 24 << "4t 1k 5w 4b 5r 1k 4t";
    QTest::newRow("32 px is the source's design") << 32 << "6t 1k 6w 6b 6r 1k 6t";
    QTest::newRow("48 px doubles lines symmetrically") << 48 << "9t 1k 9w 10b 9r 1k 9t";
    QTest::newRow("64 px") << 64 << "12t 2k 12w 12b 12r 2k 12t";
    QTest::newRow("256 px") << 256 << "48t 8k 48w 48b 48r 8k 48t";
}

void TestPackaging::iconRowsFollowTheDesign()
{
    QFETCH(int, size);
    QFETCH(QString, rows);
    const QImage icon = argb(QImage(installedIconPath(size)));
    QCOMPARE(icon.size(), QSize(size, size));
    // The outline grows only in whole steps of 32: 48 / 32 is 1, 64 gives 2 and 256 gives 8. At 16
    // the division gives 0, and qMax holds it at one pixel.
    const int outline = qMax(1, size / 32);

    int y = 0;
    for (const QString &run : rows.split(QLatin1Char(' '))) {
        // Everything but the last character is the count, so a run such as 10b gives 10.
        const int count = run.chopped(1).toInt();
        const QChar kind = run.back();
        // Any letter other than t, k, w or b is taken as red.
        const QRgb fill = kind == 't' ? transparent : kind == 'k' ? black : kind == 'w' ? white : kind == 'b' ? blue : red;
        // y carries on from one run to the next: after 3t and 1k it stands at 4, the first white
        // row.
        for (int end = y + count; y < end; ++y) {
            // Stops a plan with too many rows before pixel() is asked for a row outside the image.
            QVERIFY2(y < size, "more rows expected than the icon has");
            for (int x = 0; x < size; ++x) {
                // The side lines run beside every row that is not transparent. At 64 px they are
                // columns 0, 1, 62 and 63, so the drawing fills the full width.
                const bool side = kind != 't' && (x < outline || x >= size - outline);
                const QRgb expected = side ? black : fill;
                if (icon.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4 (rows %5)")
                                         .arg(x).arg(y).arg(icon.pixel(x, y), 8, 16, QLatin1Char('0'))
                                         .arg(expected, 8, 16, QLatin1Char('0')).arg(run)));
            }
        }
    }
    // A plan with too few rows would leave the bottom of the icon unread; this catches it.
    QCOMPARE(y, size);
}

// The tool drops no line of the art: when every nearest-neighbour grid would lose one, it averages
// areas instead. A checkerboard of single pixels halved becomes an even grey.
void TestPackaging::sourceWhoseLinesAllDifferIsAveragedNotDropped()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    // Pixels with an even x + y are black. Each row and column therefore differs from its
    // neighbours, and none can be dropped without loss.
    QImage board(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            board.setPixel(x, y, (x + y) % 2 ? white : black);
    QVERIFY(board.save(directory.filePath(QStringLiteral("board.png"))));

    QProcess tool;
    // The arguments are the mode, the source image, the output directory, the icon's name and then
    // the sizes wanted. The results are read back below from a folder for each size.
    tool.start(QStringLiteral(BRAMBULYA_ICONTOOL),
               {QStringLiteral("png"), directory.filePath(QStringLiteral("board.png")), directory.path(),
                QStringLiteral("board"), QStringLiteral("16"), QStringLiteral("64")});
    // False if the tool could not start or did not end in the default time, so the exit code below
    // belongs to a finished run.
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 0);

    // Each pixel of the half-size image covers two black and two white ones: (0 + 0 + 255 + 255) /
    // 4 = 127.5.
    const QImage halved = argb(QImage(directory.filePath(QStringLiteral("16x16/apps/board.png"))));
    QCOMPARE(halved.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            QCOMPARE(halved.pixel(x, y), qRgb(128, 128, 128)); // 127.5 rounds up
    // Doubling needs no averaging: 0,0 and 1,1 both come from source pixel 0,0, which is black,
    // and 2,1 comes from 1,0, which is white.
    const QImage doubled = argb(QImage(directory.filePath(QStringLiteral("64x64/apps/board.png"))));
    QCOMPARE(doubled.pixel(0, 0), black);
    QCOMPARE(doubled.pixel(1, 1), black);
    QCOMPARE(doubled.pixel(2, 1), white);
}

// Read back with Qt's own ICO reader: every image must equal the installed PNG of its size, so
// the row order, the byte order of the colours and the transparency all survive.
void TestPackaging::windowsIconHoldsTheInstalledImages()
{
    QImageReader reader(QStringLiteral(BRAMBULYA_ICO), "ico");
    QCOMPARE(reader.imageCount(), 7);
    QList<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        // An icon file holds several images, and the reader has to be placed on each one before it
        // is read.
        QVERIFY(reader.jumpToImage(i));
        const QImage image = argb(reader.read());
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        sizes << image.width();
        QCOMPARE(image.height(), image.width());
        // The width just read picks the PNG to compare with, so an image of a size that is not
        // installed fails against a null image.
        const QImage installed = argb(QImage(installedIconPath(image.width())));
        QCOMPARE(image, installed);
    }
    // The order in the file counts too. The 22 px icon is installed but has no place in this list.
    QCOMPARE(sizes, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
}

void TestPackaging::windowsResourceText_data()
{
    // A row holds one complete line of the script without its indentation. Version numbers appear
    // both as binary fields and as text, and a new version has to change all four rows.
    QTest::addColumn<QString>("line");
    QTest::newRow("binary file version") << "FILEVERSION 4,3,0,0";
    QTest::newRow("binary product version") << "PRODUCTVERSION 4,3,0,0";
    QTest::newRow("a program, not a library") << "FILETYPE 0x1 // VFT_APP";
    QTest::newRow("product version text") << "VALUE \"ProductVersion\", \"4.3.0.0\"";
    QTest::newRow("file version text") << "VALUE \"FileVersion\", \"4.3.0.0\"";
    // A quote inside a resource string is written twice, so the title with its two quotes ends in
    // three: two for the inner quote and one to close the string.
    QTest::newRow("product name is the title, its quotes doubled")
        << "VALUE \"ProductName\", \"Игра \"\"Брамбуля\"\"\"";
    QTest::newRow("file description is the title") << "VALUE \"FileDescription\", \"Игра \"\"Брамбуля\"\"\"";
    QTest::newRow("strings in Russian, Unicode") << "BLOCK \"041904B0\"";
    // The same pair as in the block name above, where it is written in hex: 04B0 is 1200.
    QTest::newRow("translation matches the string block") << "VALUE \"Translation\", 0x0419, 1200";
    QTest::newRow("UTF-8 source text") << "#pragma code_page(65001)";
}

void TestPackaging::windowsResourceText()
{
    QFETCH(QString, line);
    const QString text = readUtf8(QStringLiteral(BRAMBULYA_RC_FILE));
    QVERIFY(!text.isEmpty());
    // Trimming removes the indentation and any carriage return, so the rows can be matched as
    // whole lines and not as fragments.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &each : lines)
        each = each.trimmed();
    QVERIFY2(lines.contains(line), qPrintable(line));
}

void TestPackaging::windowsResourceDeclaresItsCodePageBeforeAnyNonAsciiText()
{
    const QString text = readUtf8(QStringLiteral(BRAMBULYA_RC_FILE));
    const qsizetype pragma = text.indexOf(QLatin1String("#pragma code_page(65001)"));
    QVERIFY(pragma >= 0);
    const qsizetype firstNonAscii = text.indexOf(QRegularExpression(QStringLiteral("[^\\x00-\\x7f]")));
    // With no such character the index is -1 and this fails as well, so the script must really
    // contain text outside ASCII.
    QVERIFY(firstNonAscii > pragma);
}

void TestPackaging::windowsResourceNamesTheGeneratedIcon()
{
    const QString text = readUtf8(QStringLiteral(BRAMBULYA_RC_FILE));
    // The multiline option lets the pattern match one line anywhere in the script, and the capture
    // takes the path between the quotes.
    const QRegularExpressionMatch icon =
        QRegularExpression(QStringLiteral("^IDI_ICON1 ICON \"([^\"]+)\"$"), QRegularExpression::MultilineOption).match(text);
    QVERIFY(icon.hasMatch());
    // This is the file windowsIconHoldsTheInstalledImages reads, so the images checked there are
    // the ones the resource names.
    QCOMPARE(icon.captured(1), QStringLiteral(BRAMBULYA_ICO));
    QVERIFY(QFile::exists(icon.captured(1)));
}

// QImage needs no window system, so these tests run with a plain core application and no display.
QTEST_GUILESS_MAIN(TestPackaging)
#include "tst_packaging.moc"
