// SPDX-License-Identifier: MIT
#include "application.h"
#include "dialogs.h"
#include "form1.h"
#include "randomgenerator.h"
#include "runtime.h"
#include "systemclock.h"
#include "windowsystem.h"

#include <QApplication>

// The program picks its window system before Qt starts; otherwise it has no start-up logic of its
// own: it loads the main window, whose load handler does the rest, and runs until no window is
// loaded.
int main(int argc, char *argv[])
{
    WindowSystem::choosePlatform(argc, argv);
    QApplication app(argc, argv);
    Application::prepare(app);
    QtDialogs dialogs;
    ClockSeededRandom random;
    SystemClock clock;
    Runtime runtime(dialogs, random, clock);
    runtime.load<Form1>();
    return app.exec();
}
