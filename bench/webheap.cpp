// SPDX-License-Identifier: MIT
// The game as main.cpp builds it, and one function more for bench/websoak.mjs to call from the
// page: the bytes of the program's heap in use, as its allocator counts them.
#include "platform/windowsystem.h"
#include "windows/program.h"

#include <QApplication>

#include <emscripten.h>
#include <malloc.h>

extern "C" EMSCRIPTEN_KEEPALIVE unsigned benchHeapInUse()
{
    return static_cast<unsigned>(mallinfo().uordblks);
}

int main(int argc, char *argv[])
{
    WindowSystem::choosePlatform(argc, argv);
    QApplication app(argc, argv);
    Program program(app);
    return app.exec();
}
