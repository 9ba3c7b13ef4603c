// SPDX-License-Identifier: MIT
// The start-up of a window test: the game's windows on the scripted random generator and clock
// (tests/fakes.h), with the scripted message and input boxes or the real ones (answered by
// tests/dialogdriver.h), and the windows' controls found by their design names.
#pragma once

#include "fakes.h"
#include "platform/dialogs.h"
#include "platform/runtime.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

inline void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The control of a window by its design name (its object name). A control that is not there
// ends the test program with its name, rather than a crash further on.
template<class T = QWidget>
T *control(const QWidget *window, const char *name)
{
    T *found = window ? window->findChild<T *>(QLatin1String(name)) : nullptr;
    if (!found) {
        std::fprintf(stderr, "no control %s in %s\n", name, window ? qPrintable(window->objectName()) : "no window");
        std::abort();
    }
    return found;
}

// The main window as the start-up leaves it once the splash window is on the screen: loaded and
// hidden, and complete, since it makes its menus and fields behind the splash window once that has
// been painted.
template<class Main>
Main *loadMainWindow(Runtime &runtime)
{
    Main *main = runtime.load<Main>();
    if (!QTest::qWaitFor([main] { return main->template findChild<QMenuBar *>() != nullptr; })) {
        std::fprintf(stderr, "the main window was not completed behind the splash window\n");
        std::abort();
    }
    return main;
}

// The services and the runtime of one test function: start() in init(), stop() in cleanup().
// The scripted random generator logs its reseeds to the log the scripted dialogs write.
class WindowFixture
{
public:
    enum class Boxes { Scripted, Real };

    explicit WindowFixture(Boxes boxes = Boxes::Scripted)
        : m_boxes(boxes)
    {
    }

    // A fresh runtime on scripted services with nothing queued.
    void start()
    {
        log.entries.clear();
        scriptedDialogs.typed.clear();
        scriptedDialogs.answers.clear();
        scriptedDialogs.ranOut = false;
        random = ScriptedRandom(&log);
        clock = ScriptedClock();
        runtime = std::make_unique<Runtime>(dialogs(), random, clock);
    }

    // Unloads every window and lets their deferred deletions happen.
    void stop()
    {
        runtime.reset();
        processDeferredDeletes();
    }

    Dialogs &dialogs()
    {
        if (m_boxes == Boxes::Real)
            return realDialogs;
        return scriptedDialogs;
    }

    EventLog log;
    ScriptedDialogs scriptedDialogs{log};
    QtDialogs realDialogs;
    ScriptedRandom random{&log};
    ScriptedClock clock;
    std::unique_ptr<Runtime> runtime;

private:
    Boxes m_boxes;
};
