// SPDX-License-Identifier: MIT
#include "windows/program.h"

#include <QApplication>

// The program has no start-up logic of its own: it loads the main window, whose load handler
// does the rest, and runs until no window is loaded.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Program program(app);
    return app.exec();
}
