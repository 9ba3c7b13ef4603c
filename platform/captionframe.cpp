// SPDX-License-Identifier: MIT
#include "platform/captionframe.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

// Draws an etched box whose top line is broken by a caption. No measurement is stored:
// captionRect, captionGap and topLineY work from the current font and caption on each call, and
// paintEvent builds the picture from them. A change of caption or font therefore needs only a
// repaint.
CaptionFrame::CaptionFrame(QWidget *parent)
    : QWidget(parent)
{
}

void CaptionFrame::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    setAccessibleName(caption);
    update();
}

QRect CaptionFrame::captionRect() const
{
    if (m_caption.isEmpty())
        return QRect();
    const QFontMetrics metrics(font());
    return QRect(captionIndent, 0, metrics.horizontalAdvance(m_caption), metrics.height());
}

QRect CaptionFrame::captionGap() const
{
    // A caption 40 pixels wide covers x 8 to 47, so the gap runs from 6 to 49 and the line resumes
    // at 50.
    const QRect text = captionRect();
    return text.isNull() ? QRect() : text.adjusted(-captionPadding, 0, captionPadding, 0);
}

int CaptionFrame::topLineY() const
{
    return QFontMetrics(font()).height() / 2;
}

void CaptionFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int top = topLineY();
    const int right = width() - 1;
    const int bottom = height() - 1;
    const QRect gap = captionGap();

    // An etched edge: a shadow line with a light line just inside it, left, bottom and right
    // forming one box with the top line, which the caption breaks.
    const auto box = [&](int inset, const QColor &colour) {
        painter.setPen(colour);
        // The second pass is shifted one pixel right and down: at width 100 the dark right edge is
        // at x = 98 and the light one at 99, the last column.
        const int l = inset, t = top + inset, r = right - 1 + inset, b = bottom - 1 + inset;
        painter.drawLine(l, t, l, b);
        painter.drawLine(l, b, r, b);
        painter.drawLine(r, b, r, t);
        if (gap.isNull()) {
            painter.drawLine(l, t, r, t);
        } else {
            if (gap.left() > l)
                painter.drawLine(l, t, gap.left() - 1, t);
            // A caption reaching the right edge leaves no piece to draw here; without the test the
            // line would run backwards through the text.
            if (gap.right() < r)
                painter.drawLine(gap.right() + 1, t, r, t);
        }
    };
    box(0, palette().color(QPalette::Dark));
    box(1, palette().color(QPalette::Light));

    if (!gap.isNull()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(captionRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);
    }
}

void CaptionFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

CaptionFrame *Controls::frame(QWidget *container, const char *name, Design::Twips geometry, const QString &caption)
{
    // The container, as parent, deletes the frame.
    auto *frame = new CaptionFrame(container);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(geometry.toPixels());
    frame->setCaption(caption);
    return frame;
}
