// SPDX-License-Identifier: MIT
#pragma once

#include "core/maindisplay.h"
#include "services/services.h"

// One guessing series: game after game until the player declines another one, then the summary
// of the numbers guessed. run() returns only when the series is over; it talks to the player
// through the dialogs alone and shows each game's state in the display fields.
class GuessingSeries
{
public:
    GuessingSeries(MainDisplay &display, Dialogs &dialogs, RandomSource &random);

    void run();

    static constexpr int maxAttempts = 7;

private:
    enum class Next { Game, Summary };

    Next playGame();
    void clearGuessFields();

    MainDisplay &m_display;
    Dialogs &m_dialogs;
    RandomSource &m_random;
};
