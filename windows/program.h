// SPDX-License-Identifier: MIT
#pragma once

#include "platform/dialogs.h"
#include "platform/runtime.h"
#include "services/randomgenerator.h"
#include "services/systemclock.h"

class QApplication;

// The running game: the application prepared for it (fonts, translations, desktop entry,
// accessibility), the real message and input boxes, random generator and clock, and the main window
// loaded, whose load handler shows the splash window. The program runs in app.exec() from here
// until no window is loaded. The program's main(), the program-end test and the soak build it
// alike.
class Program
{
public:
    explicit Program(QApplication &app);

    Runtime &runtime() { return m_runtime; }

private:
    QtDialogs m_dialogs;
    ClockSeededRandom m_random;
    SystemClock m_clock;
    Runtime m_runtime{m_dialogs, m_random, m_clock};
};
