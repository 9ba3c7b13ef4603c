// SPDX-License-Identifier: MIT
#include "dialogs.h"
#include "form1.h"
#include "randomgenerator.h"
#include "runtime.h"
#include "systemclock.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QtDialogs dialogs;
    ClockSeededRandom random;
    SystemClock clock;
    Runtime runtime(dialogs, random, clock);
    runtime.load<Form1>();
    return app.exec();
}
