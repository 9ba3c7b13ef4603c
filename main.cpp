// SPDX-License-Identifier: MIT
#include "platform/windowsystem.h"
#include "windows/program.h"

#include <QApplication>

// The program picks its window system before Qt starts; otherwise it has no start-up logic of its
// own: it loads the main window, whose load handler does the rest, and runs until no window is
// loaded.
int main(int argc, char *argv[])
{
    WindowSystem::choosePlatform(argc, argv);
    QApplication app(argc, argv);
    Program program(app);
    return app.exec();
}
