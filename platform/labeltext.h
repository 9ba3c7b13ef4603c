// SPDX-License-Identifier: MIT
// Long label captions that hold runs of blanks in place of line breaks.
//
// Such a caption is made for one font: each run is long enough to fill the rest of the line,
// so that the label's word wrap starts the next piece on a new line. Qt's word wrap lets blanks
// hang past the end of a line, and at another font a run may end short of it; then the next piece
// follows on the same line. shown() checks how the caption really comes out at the label's font
// and width, and where it does not give the lines it is made for, shows the pieces with line
// breaks instead of the runs of blanks. The caption itself stays as built.
//
// The faces that stand in for the design fonts here run a little wider than those, so a line made
// to fill the label may come out a pixel or two too wide and wrap. fitted() narrows the label's
// runs of blanks just enough that every line meant to stay whole fits; the letters keep their
// size and spacing.
#pragma once

#include <QFont>
#include <QList>
#include <QString>

class QLabel;

namespace LabelText {

struct Piece
{
    QString text;
    int blanks = 0;           // the run of blanks that follows the piece in the caption
    bool newLineAfter = false; // whether the next piece begins a new line
    bool mayWrap = false;      // whether the piece may run over more than one line (a paragraph)
};

// The caption: each piece followed by its run of blanks.
QString caption(const QList<Piece> &pieces);

// What a word-wrapped label of this font and width shows for the pieces: the caption, if every
// piece that should begin a new line does; otherwise the pieces joined by line breaks where they
// should begin a new line, and by their runs of blanks elsewhere.
QString shown(const QList<Piece> &pieces, const QFont &font, int width);

// The font a word-wrapped label of this width shows the pieces in: the given one, with its runs of
// blanks narrowed (by word spacing) where a line of pieces that may not wrap would otherwise be too
// wide; by half a blank's width at most, beyond which the line is left to wrap.
QFont fitted(const QList<Piece> &pieces, const QFont &font, int width);

// Gives a word-wrapped label the pieces as caption: shown() at the label's fitted() font.
void setCaption(QLabel *label, const QList<Piece> &pieces);

} // namespace LabelText
