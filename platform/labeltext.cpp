// SPDX-License-Identifier: MIT
#include "platform/labeltext.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Where the lines begin when the text is laid out as QPainter::drawText() lays out a word-wrapped
// label: line breaks become line separators, and each line is as wide as the label.
QList<int> lineStarts(const QString &text, const QFont &font, int width)
{
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.append(line.textStart());
    }
    layout.endLayout();
    return starts;
}

qreal naturalWidth(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setNumColumns(int(text.size()));
    layout.endLayout();
    return line.naturalTextWidth();
}

} // namespace

QString LabelText::caption(const QList<Piece> &pieces)
{
    QString text;
    for (const Piece &piece : pieces)
        text += piece.text + QString(piece.blanks, QLatin1Char(' '));
    return text;
}

QString LabelText::shown(const QList<Piece> &pieces, const QFont &font, int width)
{
    const QString built = caption(pieces);
    const QList<int> starts = lineStarts(built, font, width);

    bool linesAsMeant = true;
    int offset = 0;
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        offset += int(pieces[i].text.size()) + pieces[i].blanks;
        if (pieces[i].newLineAfter && !starts.contains(offset))
            linesAsMeant = false;
    }
    if (linesAsMeant)
        return built;

    QString text;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool breakHere = pieces[i].newLineAfter && i + 1 < pieces.size();
        text += pieces[i].text + (breakHere ? QStringLiteral("\n") : QString(pieces[i].blanks, QLatin1Char(' ')));
    }
    return text;
}

QFont LabelText::fitted(const QList<Piece> &pieces, const QFont &font, int width)
{
    // The lines that may not wrap, each its pieces joined by their blanks.
    QStringList wholeLines;
    QString line;
    bool lineMayWrap = false;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        line += pieces[i].text;
        lineMayWrap = lineMayWrap || pieces[i].mayWrap;
        if (!pieces[i].newLineAfter && i + 1 < pieces.size()) {
            line += QString(pieces[i].blanks, QLatin1Char(' '));
            continue;
        }
        if (!lineMayWrap && line.contains(QLatin1Char(' ')))
            wholeLines.append(line);
        line.clear();
        lineMayWrap = false;
    }

    // Word spacing narrows each run of blanks, in steps of the 64ths of a pixel that text positions
    // are kept in, until the widest of those lines fits.
    constexpr qreal step = 1.0 / 64;
    const qreal most = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) / 2;
    QFont narrowed = font;
    for (const QString &whole : std::as_const(wholeLines)) {
        while (naturalWidth(whole, narrowed) > width) {
            const qreal narrowing = font.wordSpacing() - narrowed.wordSpacing() + step;
            if (narrowing > most)
                return font;
            narrowed.setWordSpacing(font.wordSpacing() - narrowing);
        }
    }
    return narrowed;
}

void LabelText::setCaption(QLabel *label, const QList<Piece> &pieces)
{
    label->setFont(fitted(pieces, label->font(), label->width()));
    label->setText(shown(pieces, label->font(), label->width()));
}
