// SPDX-License-Identifier: MIT
#include "platform/labeltext.h"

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
