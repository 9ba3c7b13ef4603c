// SPDX-License-Identifier: MIT
#include "fakes.h"
#include "platform/runtime.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// Exercises the registry of windows: one instance per form class, loading apart from showing,
// unloading with delayed destruction, and the allUnloaded signal that marks the end of the
// program. Small forms take the place of real windows, and a counter, zeroed before each test,
// tells how often FormA's load handler ran. Every test gets its own Runtime over scripted dialogs,
// random values and clock. Both the signal and the destruction of a window come later than the
// call that causes them, so tests that wait for either deliver the events themselves.
int loadsOfA = 0;

class FormA : public Form
{
    Q_OBJECT
public:
    using Form::Form;
    // The initialiser runs for each new object, so reading "design" after a change proves that a
    // new window was built, not the old one shown again.
    QString state = QStringLiteral("design");

protected:
    void Form_Load() override { ++loadsOfA; }
};

class FormB : public Form
{
    Q_OBJECT
public:
    using Form::Form;
};

// Unloads itself in its own load handler and loads FormA instead.
class FormHandsOver : public Form
{
    Q_OBJECT
public:
    using Form::Form;

protected:
    // Between the two calls no window may be loaded at all, yet the program must go on. The
    // handler also keeps using its own object after the unload, which works only because
    // destruction is delayed.
    void Form_Load() override
    {
        runtime.unload(this);
        runtime.load<FormA>();
    }
};

void processDeferredDeletes()
{
    // processEvents() leaves deferred deletes queued at this loop level; naming the event type
    // delivers them, for all receivers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestRuntime : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        loadsOfA = 0;
        runtime = std::make_unique<Runtime>(dialogs, random, clock);
    }
    void cleanup() { runtime.reset(); }

    void loadRunsTheLoadHandlerWithoutShowing();
    void showKeepsOneWindowPerClass();
    void unloadedWindowComesBackWithItsDesignValues();
    void windowManagerCloseUnloads();
    void programEndsWhenNoWindowIsLoaded();
    void unloadingEveryWindowEndsTheProgramOnce();
    void hiddenWindowKeepsTheProgramRunning();
    void windowLoadedInTheSameHandlerKeepsTheProgramRunning();
    void quitOnLastWindowClosedIsOff();

private:
    // Members are built in this order and destroyed in reverse: log must precede dialogs, which
    // takes it, and runtime stays last so that it goes before the fakes.
    EventLog log;
    ScriptedDialogs dialogs{log};
    ScriptedRandom random;
    ScriptedClock clock;
    std::unique_ptr<Runtime> runtime;
};

void TestRuntime::loadRunsTheLoadHandlerWithoutShowing()
{
    FormA *a = runtime->load<FormA>();
    QCOMPARE(loadsOfA, 1);
    QVERIFY(!a->isVisible());
    QCOMPARE(runtime->load<FormA>(), a);
    QCOMPARE(loadsOfA, 1);
}

void TestRuntime::showKeepsOneWindowPerClass()
{
    FormA *a = runtime->show<FormA>();
    QVERIFY(a->isVisible());
    FormB *b = runtime->show<FormB>();
    QCOMPARE(runtime->show<FormA>(), a);
    QCOMPARE(loadsOfA, 1);
    QCOMPARE(runtime->loadedCount(), 2);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts the forms that really exist, so a stray second FormA would show up even if
    // loadedCount() missed it.
    QCOMPARE(std::count_if(windows.cbegin(), windows.cend(), [](QWidget *w) { return qobject_cast<Form *>(w); }), 2);
    QVERIFY(windows.contains(a) && windows.contains(b));
}

void TestRuntime::unloadedWindowComesBackWithItsDesignValues()
{
    FormA *a = runtime->show<FormA>();
    a->state = QStringLiteral("changed");
    QPointer<FormA> old = a;
    runtime->unload(a);
    // The registry forgets the window at once; the object itself lives until the deferred delete
    // runs.
    QVERIFY(!runtime->loaded<FormA>());
    processDeferredDeletes();
    QVERIFY(old.isNull());
    FormA *again = runtime->show<FormA>();
    QCOMPARE(again->state, QStringLiteral("design"));
    QCOMPARE(loadsOfA, 2);
}

void TestRuntime::windowManagerCloseUnloads()
{
    QPointer<FormA> a = runtime->show<FormA>();
    QVERIFY(a->close());
    QVERIFY(!runtime->loaded<FormA>());
    processDeferredDeletes();
    QVERIFY(a.isNull());
}

void TestRuntime::programEndsWhenNoWindowIsLoaded()
{
    QSignalSpy ended(runtime.get(), &Runtime::allUnloaded);
    FormA *a = runtime->show<FormA>();
    FormB *b = runtime->show<FormB>();
    runtime->unload(a);
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 0);
    b->close();
    QCOMPARE(ended.count(), 0); // not from inside the handler that unloaded the last window
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 1);
}

void TestRuntime::unloadingEveryWindowEndsTheProgramOnce()
{
    QSignalSpy ended(runtime.get(), &Runtime::allUnloaded);
    runtime->show<FormA>();
    runtime->load<FormB>();
    runtime->unloadAll();
    QCOMPARE(runtime->loadedCount(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 1);
}

void TestRuntime::hiddenWindowKeepsTheProgramRunning()
{
    QSignalSpy ended(runtime.get(), &Runtime::allUnloaded);
    runtime->load<FormA>(); // loaded, never shown
    // The only visible window goes, but FormA is still loaded: what counts is loaded windows, not
    // visible ones.
    runtime->unload(runtime->show<FormB>());
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 0);
}

void TestRuntime::windowLoadedInTheSameHandlerKeepsTheProgramRunning()
{
    QSignalSpy ended(runtime.get(), &Runtime::allUnloaded);
    // Null, because the window asked for was already unloaded when its load handler returned.
    QVERIFY(!runtime->show<FormHandsOver>());
    QVERIFY(runtime->loaded<FormA>());
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 0);
}

void TestRuntime::quitOnLastWindowClosedIsOff()
{
    QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
}

QTEST_MAIN(TestRuntime)
#include "tst_runtime.moc"
