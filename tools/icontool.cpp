// SPDX-License-Identifier: MIT
// Makes the installed icons from the one 32 x 32 pixel-art source, at build time.
//
//   icontool png <source> <directory> <name> <size>...
//       writes <directory>/<size>x<size>/apps/<name>.png for each size (the hicolor layout)
//   icontool ico <source> <file.ico> <size>...
//       writes one Windows icon file holding every size
//
// Every size is scaled by nearest neighbour, so every pixel of a result is a pixel of the source:
// the art keeps its few flat colours and stays sharp, with no blur. At integer factors up, each
// source pixel becomes a k x k block. At other factors some source lines are doubled (48 px) or
// dropped (24, 22, 16 px) and others not; two rules keep that clean:
// - the sample grid is mirrored about the centre, so the pattern is symmetric and the one-pixel
//   outline comes out equally thick on opposite sides;
// - the grid's phase (where inside each result pixel it samples) is chosen, per axis, so that no
//   run of identical lines of the source is dropped: the centre first, then points nearer the
//   edges. At 16 px sampling the centres would take every odd line and lose the top and left
//   outline; sampling the leading edges keeps it.
// Only when no phase keeps every run does a size fall back to area averaging (a box filter on
// premultiplied colours), which loses no line but blends the edges.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QtEndian>

#include <cstdio>

namespace {

// The source index that result index t (of `to`) samples, on an axis of `from` pixels, at `phase`
// eighths of a pixel into the result pixel (4 is its centre). The second half mirrors the first.
int nearestIndex(int t, int from, int to, int phase)
{
    const int mirrored = to - 1 - t;
    if (mirrored < t)
        return from - 1 - nearestIndex(mirrored, from, to, phase);
    return int((8LL * t + phase) * from / (8LL * to));
}

// Whether two lines of the image (rows, or columns when `columns`) hold the same pixels.
bool sameLine(const QImage &image, bool columns, int a, int b)
{
    for (int i = 0; i < image.width(); ++i) {
        if (columns ? image.pixel(a, i) != image.pixel(b, i) : image.pixel(i, a) != image.pixel(i, b))
            return false;
    }
    return true;
}

// The source line for each result line along one axis, or an empty list when every phase of the
// grid would drop a run of identical lines.
QList<int> nearestLines(const QImage &source, bool columns, int size)
{
    const int from = source.width();
    QList<int> runStart(from); // the first line of the run each line belongs to
    for (int i = 0; i < from; ++i)
        runStart[i] = i > 0 && sameLine(source, columns, i - 1, i) ? runStart[i - 1] : i;
    for (const int phase : {4, 3, 5, 2, 6, 1, 7, 0}) {
        QList<int> lines;
        QList<bool> runSampled(from, false);
        for (int t = 0; t < size; ++t) {
            lines << nearestIndex(t, from, size, phase);
            runSampled[runStart[lines.last()]] = true;
        }
        bool everyRunKept = true;
        for (int i = 0; i < from; ++i)
            everyRunKept = everyRunKept && (runStart[i] != i || runSampled[i]);
        if (everyRunKept)
            return lines;
    }
    return {};
}

QImage scaleNearest(const QImage &source, const QList<int> &rows, const QList<int> &columns)
{
    QImage result(int(columns.size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            result.setPixel(x, y, source.pixel(columns[x], rows[y]));
    return result;
}

// How much of source pixel s lies under result pixel t, in units of 1/to of a source pixel.
// Source pixel s spans [s * to, (s + 1) * to) and result pixel t spans [t * from, (t + 1) * from).
qint64 overlap(int s, int t, int from, int to)
{
    const qint64 low = qMax<qint64>(qint64(s) * to, qint64(t) * from);
    const qint64 high = qMin<qint64>(qint64(s + 1) * to, qint64(t + 1) * from);
    return qMax<qint64>(0, high - low);
}

QImage scaleArea(const QImage &source, int size)
{
    const int from = source.width();
    QImage result(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            qint64 alpha = 0, red = 0, green = 0, blue = 0, area = 0;
            for (int sy = y * from / size; sy < from && qint64(sy) * size < qint64(y + 1) * from; ++sy) {
                const qint64 wy = overlap(sy, y, from, size);
                for (int sx = x * from / size; sx < from && qint64(sx) * size < qint64(x + 1) * from; ++sx) {
                    const qint64 weight = wy * overlap(sx, x, from, size);
                    const QRgb pixel = source.pixel(sx, sy);
                    const qint64 a = qAlpha(pixel) * weight;
                    alpha += a;
                    red += qRed(pixel) * a;
                    green += qGreen(pixel) * a;
                    blue += qBlue(pixel) * a;
                    area += weight;
                }
            }
            const auto divide = [](qint64 n, qint64 d) { return d == 0 ? 0 : int((2 * n + d) / (2 * d)); };
            result.setPixel(x, y,
                            qRgba(divide(red, alpha), divide(green, alpha), divide(blue, alpha), divide(alpha, area)));
        }
    }
    return result;
}

QImage scaled(const QImage &source, int size)
{
    const QList<int> rows = nearestLines(source, false, size);
    const QList<int> columns = nearestLines(source, true, size);
    if (!rows.isEmpty() && !columns.isEmpty())
        return scaleNearest(source, rows, columns);
    std::fprintf(stderr, "icontool: at %d px every nearest-neighbour grid drops a line; averaging areas\n", size);
    return scaleArea(source, size);
}

// One icon image as Windows stores it below 256 pixels: a 32-bit bottom-up DIB whose header gives
// twice the height (the colour rows, then the 1-bit AND mask rows, each padded to 32 bits).
QByteArray dibEntry(const QImage &image)
{
    const int size = image.width();
    QByteArray data;
    const auto put16 = [&data](quint16 v) { v = qToLittleEndian(v); data.append(reinterpret_cast<const char *>(&v), 2); };
    const auto put32 = [&data](quint32 v) { v = qToLittleEndian(v); data.append(reinterpret_cast<const char *>(&v), 4); };
    put32(40);           // BITMAPINFOHEADER size
    put32(size);         // width
    put32(2 * size);     // height: colour and mask
    put16(1);            // planes
    put16(32);           // bits per pixel
    put32(0);            // BI_RGB, no compression
    put32(size * size * 4);
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x)
            put32(image.pixel(x, y)); // 0xAARRGGBB stored little-endian is B, G, R, A
    const int maskStride = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < size; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        data.append(row);
    }
    return data;
}

QByteArray pngData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// An .ico file: a directory of the images, then the images; 256 pixels as PNG, as Windows expects.
QByteArray icoFile(const QList<QImage> &images)
{
    QList<QByteArray> entries;
    for (const QImage &image : images)
        entries << (image.width() >= 256 ? pngData(image) : dibEntry(image));

    QByteArray file;
    const auto put8 = [&file](quint8 v) { file.append(char(v)); };
    const auto put16 = [&file](quint16 v) { v = qToLittleEndian(v); file.append(reinterpret_cast<const char *>(&v), 2); };
    const auto put32 = [&file](quint32 v) { v = qToLittleEndian(v); file.append(reinterpret_cast<const char *>(&v), 4); };
    put16(0); // reserved
    put16(1); // type: icon
    put16(quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        put8(size >= 256 ? 0 : quint8(size)); // 0 stands for 256
        put8(size >= 256 ? 0 : quint8(size));
        put8(0); // no palette
        put8(0);
        put16(1);  // colour planes
        put16(32); // bits per pixel
        put32(quint32(entries[i].size()));
        put32(offset);
        offset += quint32(entries[i].size());
    }
    for (const QByteArray &entry : entries)
        file.append(entry);
    return file;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return !data.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

int usage()
{
    std::fputs("usage: icontool png <source> <directory> <name> <size>...\n"
               "       icontool ico <source> <file.ico> <size>...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 5)
        return usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString sourcePath = QString::fromLocal8Bit(argv[2]);
    const int firstSize = mode == QLatin1String("png") ? 5 : 4;
    if ((mode != QLatin1String("png") && mode != QLatin1String("ico")) || argc <= firstSize)
        return usage();

    const QImage source(sourcePath);
    if (source.isNull() || source.width() != source.height()) {
        std::fprintf(stderr, "icontool: %s is not a square image\n", argv[2]);
        return 1;
    }

    // An icon file's entries stop at 256 pixels; a web app's icons go up to 512.
    const int largest = mode == QLatin1String("ico") ? 256 : 512;
    QList<QImage> images;
    for (int i = firstSize; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > largest) {
            std::fprintf(stderr, "icontool: bad size %s\n", argv[i]);
            return 2;
        }
        images << scaled(source, size);
    }

    if (mode == QLatin1String("ico")) {
        if (!writeFile(QString::fromLocal8Bit(argv[3]), icoFile(images))) {
            std::fprintf(stderr, "icontool: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }

    const QString directory = QString::fromLocal8Bit(argv[3]);
    const QString name = QString::fromLocal8Bit(argv[4]);
    for (const QImage &image : images) {
        const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(directory).arg(image.width()).arg(name);
        if (!writeFile(path, pngData(image))) {
            std::fprintf(stderr, "icontool: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
