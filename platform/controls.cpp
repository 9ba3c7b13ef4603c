// SPDX-License-Identifier: MIT
#include "platform/controls.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

// Builds labels and push buttons from design values and adjusts existing widgets. Geometry comes
// in as twips and is rounded to pixels; colours go through Design::colour into a palette. The
// container, as Qt parent, owns each new widget.
QLabel *Controls::label(QWidget *container, const char *name, Design::Twips geometry, const QString &caption)
{
    auto *label = new QLabel(container);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry.toPixels());
    // Under Qt's default auto-detection, a caption that looks like HTML would be rendered as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setMargin(0);
    label->setIndent(0);
    label->setText(caption);
    return label;
}

QPushButton *Controls::button(QWidget *container, const char *name, Design::Twips geometry, const QString &caption)
{
    auto *button = new QPushButton(caption, container);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry.toPixels());
    // In a QDialog, buttons are auto-default unless told otherwise, and Enter would press the
    // focused one.
    button->setAutoDefault(false);
    return button;
}

void Controls::makeGraphical(QPushButton *button)
{
    // One style for all graphical buttons, living as long as the application.
    static const QPointer<QStyle> graphical = [] {
        QStyle *style = QStyleFactory::create(QStringLiteral("Windows"));
        // QWidget::setStyle() takes no ownership, so the application object has to own the style.
        if (style)
            style->setParent(QCoreApplication::instance());
        return QPointer<QStyle>(style);
    }();
    if (graphical)
        button->setStyle(graphical);
}

void Controls::centreOnScreen(QWidget *window)
{
    // The size is kept: 400 x 300 on a 1920 x 1080 screen at the origin lands at (760, 390).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), screen->geometry()));
}

void Controls::setColours(QWidget *control, std::optional<quint32> back, std::optional<quint32> fore)
{
    QPalette palette = control->palette();
    if (back) {
        const QColor colour = Design::colour(*back);
        // Labels draw their background from Window, push buttons from Button, text fields from
        // Base.
        palette.setColor(QPalette::Window, colour);
        palette.setColor(QPalette::Button, colour);
        palette.setColor(QPalette::Base, colour);
        // Without this a plain child label would let its parent show through.
        control->setAutoFillBackground(true);
    }
    if (fore) {
        const QColor colour = Design::colour(*fore);
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::ButtonText, colour);
        palette.setColor(QPalette::Text, colour);
    }
    control->setPalette(palette);
}
