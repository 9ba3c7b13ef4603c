// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The fields of the main window that the game writes. Empty text blanks a field.
class MainDisplay
{
public:
    virtual ~MainDisplay() = default;

    // Text1: the win count of the current series, as decimal text. Hidden from the player.
    virtual QString text1() const = 0;
    virtual void setText1(const QString &text) = 0;
    // Label5: the last valid guess.
    virtual void setLabel5(const QString &caption) = 0;
    // Label1: the hint, "Больше" or "Меньше".
    virtual void setLabel1(const QString &caption) = 0;
    // Label2: the attempt count of the current game.
    virtual void setLabel2(const QString &caption) = 0;
    // Label7: the saying field.
    virtual void setLabel7(const QString &caption) = 0;
};
