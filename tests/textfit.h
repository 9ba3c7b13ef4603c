// SPDX-License-Identifier: MIT
// Where a label's text lands: the glyphs' ink, laid out as a word-wrapped, top-left aligned plain
// text label lays out its caption (line by line, at the width of its contents). A test compares
// it with the label's contents rectangle to find text that would be cut. The ink is taken glyph
// by glyph from the font's metrics, so a line's own spacing below its descenders does not count
// as cut.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QtMath>

// The lines the label shows, broken as QLabel breaks a word-wrapped plain-text caption (through
// QPainter::drawText()): line breaks end a line, every line is as wide as the label's contents, and
// blanks hanging at a line's end are not seen.
inline QStringList shownLines(const QLabel *label)
{
    QString text = label->text();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        QString shown = text.mid(line.textStart(), line.textLength());
        while (!shown.isEmpty() && shown.back().isSpace())
            shown.chop(1);
        lines.append(shown);
    }
    layout.endLayout();
    return lines;
}

struct TextInk
{
    QRect ink;     // in the coordinates of the contents rectangle; empty for blank text
    int lines = 0;
};

inline TextInk inkOf(const QFont &font, const QString &text, int width, bool wordWrap = true)
{
    TextInk result;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);

    // Lines stand on whole pixels, the font's leading between them, as a label paints them.
    const qreal leading = QFontMetricsF(font).leading();
    const QFontMetricsF metrics(font);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (line.lineNumber() > 0)
            height += leading;
        height = qCeil(height);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();

    result.lines = layout.lineCount();
    QRectF ink;
    for (int n = 0; n < layout.lineCount(); ++n) {
        const QTextLine line = layout.lineAt(n);
        const int baseline = qRound(line.y() + line.ascent());
        for (int i = line.textStart(); i < line.textStart() + line.textLength(); ++i) {
            const QChar ch = text.at(i);
            if (ch.isSpace())
                continue;
            ink = ink.united(metrics.boundingRect(ch).translated(line.cursorToX(i), baseline));
        }
    }
    // A glyph that covers part of a pixel paints it.
    result.ink = ink.toAlignedRect();
    return result;
}

// The ink of the label's caption, in its contents rectangle.
inline TextInk inkOf(const QLabel &label)
{
    return inkOf(label.font(), label.text(), label.contentsRect().width(), label.wordWrap());
}

// The text starts at the box's top-left corner, so a box too small cuts it at the right or at the
// bottom. (A glyph's ink may begin a fraction of a pixel left of its origin; that is not a cut.)
inline bool fitsIn(const TextInk &text, const QSize &box)
{
    return text.ink.isEmpty() || (text.ink.right() < box.width() && text.ink.bottom() < box.height());
}
