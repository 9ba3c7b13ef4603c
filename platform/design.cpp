// SPDX-License-Identifier: MIT
#include "platform/design.h"

#include <QApplication>
#include <QPalette>

// Turns a colour number into a QColor, from the palette for two system values, otherwise from its
// bytes.
QColor Design::colour(quint32 value)
{
    switch (value) {
    case menuTextColour:
        return QApplication::palette("QMenu").color(QPalette::WindowText);
    case buttonTextColour:
        return QApplication::palette("QPushButton").color(QPalette::ButtonText);
    default:
        // Red is the lowest byte: 0x000080FF gives (255, 128, 0).
        return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
    }
}
