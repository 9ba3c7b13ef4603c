// SPDX-License-Identifier: MIT
// Building blocks for the windows and their controls, so that each window's constructor reads
// like its design table: every control is made from its row, the window from its own.
#pragma once

#include "platform/design.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <optional>

namespace Controls {

// Gives a window its design values: object name, flags, caption, icon, font, back colour, place
// and size, and what it asks of the window manager beyond the flags. Call it first in the
// window's constructor.
void setUpWindow(QWidget *window, const Design::Window &design);

// Gives a control its design values: object name, place and size, colours, font, border and
// tooltip. (The caption is the kind's own: see label(), button() and Controls::frame().)
void applyDesign(QWidget *control, const Design::Control &design);

// A label as the windows use them: plain text, left-aligned at the top, wrapped at word
// boundaries within its width, no margin; then its design values and caption.
QLabel *label(QWidget *container, const Design::Control &design);

// A command button at its design place, with its design values and caption; it takes the keyboard
// focus by Tab and click.
QPushButton *button(QWidget *container, const Design::Control &design);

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
