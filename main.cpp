// SPDX-License-Identifier: MIT
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/runtime.h"
#include "services/randomgenerator.h"
#include "services/systemclock.h"
#include "windows/form1.h"

#include <QApplication>

// The program has no start-up logic of its own: it loads the main window, whose load handler
// does the rest, and runs until no window is loaded.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Application::prepare(app);
    QtDialogs dialogs;
    ClockSeededRandom random;
    SystemClock clock;
    Runtime runtime(dialogs, random, clock);
    runtime.load<Form1>();
    return app.exec();
}
