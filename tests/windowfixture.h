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
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>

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

// The services and the runtime of one test function: start() in init(), stop() in cleanup().
class WindowFixture
{
public:
    enum class Boxes { Scripted, Real };

    explicit WindowFixture(Boxes boxes = Boxes::Scripted)
        : m_boxes(boxes)
    {
    }

    // A fresh runtime on the services; random may stand in for the scripted generator.
    void start(RandomSource *randomSource = nullptr)
    {
        log.entries.clear();
        runtime = std::make_unique<Runtime>(dialogs(), randomSource ? *randomSource : random, clock);
    }

    // Unloads every window and lets their deferred deletions happen.
    void stop()
    {
        runtime.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    ScriptedRandom random;
    ScriptedClock clock;
    std::unique_ptr<Runtime> runtime;

private:
    Boxes m_boxes;
};
