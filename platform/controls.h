// SPDX-License-Identifier: MIT
// Building blocks for the windows' controls, so that each window's constructor reads like its
// design table: kind, name, position and size, caption, colours, font, tooltip.
#pragma once

#include "platform/design.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <optional>

namespace Controls {

// A label as the windows use them: plain text, left-aligned at the top, wrapped at word
// boundaries within its width, no border and no margin. objectName is the control's design name.
QLabel *label(QWidget *container, const char *name, Design::Twips geometry, const QString &caption = QString());

// A command button at its design place; it takes the keyboard focus by Tab and click.
QPushButton *button(QWidget *container, const char *name, Design::Twips geometry, const QString &caption = QString());

// Gives a button the graphical look, in which its back colour shows: the face filled with it
// inside a plain raised edge. (The application's style shades a button's face into a pale
// gradient; Qt's Windows style fills it.)
void makeGraphical(QPushButton *button);

// Places a window's client area in the middle of the primary screen. (Its frame, which the window
// manager adds, is not known before the window is first shown.)
void centreOnScreen(QWidget *window);

// Back colour (filled) and text colour, as &H00BBGGRR values or system colours; an unset value
// keeps the platform's default.
void setColours(QWidget *control, std::optional<quint32> back, std::optional<quint32> fore);

} // namespace Controls
