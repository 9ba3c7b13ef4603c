// SPDX-License-Identifier: MIT
#include "platform/controls.h"

#include "platform/fonts.h"
#include "platform/pictures.h"
#include "platform/windowhints.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

#include <initializer_list>

namespace {

void setRoles(QPalette &palette, std::initializer_list<QPalette::ColorRole> roles, quint32 value)
{
    const QColor colour = Design::colour(value);
    for (const QPalette::ColorRole role : roles)
        palette.setColor(role, colour);
}

} // namespace

void Controls::setUpWindow(QWidget *window, const Design::Window &design)
{
    window->setObjectName(QLatin1String(design.name));
    window->setWindowFlags(design.flags);
    window->setWindowTitle(design.caption);
    if (design.icon)
        window->setWindowIcon(Pictures::applicationIcon());
    if (design.font)
        window->setFont(Fonts::design(*design.font));
    if (design.back) {
        // A window fills its background with this role by itself; its controls keep theirs.
        QPalette palette = window->palette();
        setRoles(palette, {QPalette::Window}, *design.back);
        window->setPalette(palette);
    }

    const QRect clientArea = design.clientArea.toPixels();
    if (design.fixedSize)
        window->setFixedSize(clientArea.size());
    if (design.placement == Design::Placement::Centred) {
        window->resize(clientArea.size());
        centreOnScreen(window);
    } else {
        window->setGeometry(clientArea);
    }

    // Both create the native window, so they come once the flags are final.
    if (!design.movable)
        WindowHints::askNotMovable(window);
    if (!design.taskBarButton)
        WindowHints::askNoTaskBarButton(window);
}

void Controls::applyDesign(QWidget *control, const Design::Control &design)
{
    control->setObjectName(QLatin1String(design.name));
    control->setGeometry(design.geometry.toPixels());
    if (design.back || design.fore)
        setColours(control, design.back, design.fore);
    if (design.font)
        control->setFont(Fonts::design(*design.font));
    if (design.border) {
        if (auto *frame = qobject_cast<QFrame *>(control))
            frame->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    }
    if (!design.toolTip.isEmpty())
        control->setToolTip(design.toolTip);
}

QLabel *Controls::label(QWidget *container, const Design::Control &design)
{
    auto *label = new QLabel(container);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setMargin(0);
    label->setIndent(0);
    applyDesign(label, design);
    label->setText(design.caption);
    return label;
}

QPushButton *Controls::button(QWidget *container, const Design::Control &design)
{
    auto *button = new QPushButton(design.caption, container);
    button->setAutoDefault(false);
    applyDesign(button, design);
    return button;
}

void Controls::makeGraphical(QPushButton *button)
{
    // One style for all graphical buttons, living as long as the application.
    static const QPointer<QStyle> graphical = [] {
        QStyle *style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style)
            style->setParent(QCoreApplication::instance());
        return QPointer<QStyle>(style);
    }();
    if (graphical)
        button->setStyle(graphical);
}

void Controls::centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), screen->geometry()));
}

void Controls::setColours(QWidget *control, std::optional<quint32> back, std::optional<quint32> fore)
{
    QPalette palette = control->palette();
    if (back) {
        setRoles(palette, {QPalette::Window, QPalette::Button, QPalette::Base}, *back);
        control->setAutoFillBackground(true);
    }
    if (fore)
        setRoles(palette, {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}, *fore);
    control->setPalette(palette);
}
