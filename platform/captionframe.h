// SPDX-License-Identifier: MIT
#pragma once

#include "platform/design.h"

#include <QRect>
#include <QString>
#include <QWidget>

// A frame as the game's windows draw it: an etched box whose caption is set into its top edge,
// filled with the frame's back colour, the caption in its text colour (Controls::setColours sets
// both). The caption uses the frame's font, which it inherits from its window unless set. Children
// are placed relative to the frame's top-left corner, as on any widget; the frame does not lay
// them out. The caption is also the frame's accessible name.
class CaptionFrame : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit CaptionFrame(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    // Where the caption's text is drawn, in the frame's coordinates; the box's top line is broken
    // from captionGap().left() to captionGap().right().
    QRect captionRect() const;
    QRect captionGap() const;
    // The y of the box's top line: half-way down the caption.
    int topLineY() const;

    // Left of the caption's text, from the frame's left edge, and the space kept free either side
    // of the text in the top line.
    static constexpr int captionIndent = 8;
    static constexpr int captionPadding = 2;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_caption;
};

namespace Controls {

CaptionFrame *frame(QWidget *container, const Design::Control &design);

} // namespace Controls
