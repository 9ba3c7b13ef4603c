// SPDX-License-Identifier: MIT
// The end of the program, watched from outside: the test starts this same binary in a second mode
// in which it runs the game as the program does (the real windows, dialogs, random generator and
// clock, Form1 loaded at start) and takes the player's actions as lines on its standard input.
// After each action it answers with the windows then loaded, once the event loop has handled what
// the action set going, so "still running" is read from the program itself, never from a delay.
#include "dialogdriver.h"
#include "platform/runtime.h"
#include "windows/program.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

constexpr char playMode[] = "--play-from-stdin";

// Carries out the actions read from standard input:
//   state                 only report
//   start                 click the splash window's start button
//   trigger <item> [<button>]
//                         choose a menu item of the main window, and press the button in the
//                         dialog it opens
//   close <window>        close a window as the window manager does
//   unload <window>       unload a window without closing it
// and reports "loaded <window>(shown|hidden) ...", followed by "ending" once the runtime has
// announced that nothing is loaded any more.
class Player : public QObject
{
public:
    explicit Player(Runtime &runtime)
        : m_runtime(runtime)
    {
        connect(&m_runtime, &Runtime::allUnloaded, this, [this] { m_ending = true; });
        // Standard input is read on a thread of its own, which hands each line to the event loop:
        // a socket notifier would watch a pipe on Unix only. The thread ends with the process.
        std::thread([this] {
            char line[256];
            while (std::fgets(line, sizeof line, stdin)) {
                const QString action = QString::fromUtf8(line).trimmed();
                QMetaObject::invokeMethod(this, [this, action] { perform(action); }, Qt::QueuedConnection);
            }
        }).detach();
    }

private:

    QWidget *window(const QString &className) const
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto found = std::find_if(windows.cbegin(), windows.cend(), [&](QWidget *window) {
            auto *form = qobject_cast<Form *>(window);
            return form && m_runtime.isLoaded(form) && QLatin1String(form->metaObject()->className()) == className;
        });
        return found == windows.cend() ? nullptr : *found;
    }

    void perform(const QString &line)
    {
        const QString verb = line.section(QLatin1Char(' '), 0, 0);
        const QString what = line.section(QLatin1Char(' '), 1);
        if (verb == QLatin1String("start")) {
            if (QWidget *splash = window(QStringLiteral("Form3")))
                splash->findChild<QAbstractButton *>(QStringLiteral("Command1"))->click();
        } else if (verb == QLatin1String("trigger")) {
            if (QWidget *main = window(QStringLiteral("Form1"))) {
                const QString button = what.section(QLatin1Char(' '), 1);
                if (!button.isEmpty())
                    m_dialogs.play({click(button)});
                main->findChild<QAction *>(what.section(QLatin1Char(' '), 0, 0))->trigger();
            }
        } else if (verb == QLatin1String("close")) {
            if (QWidget *target = window(what))
                target->close();
        } else if (verb == QLatin1String("unload")) {
            if (auto *target = qobject_cast<Form *>(window(what)))
                m_runtime.unload(target);
        }
        // Queued behind whatever the action queued, the runtime's check for the end included.
        QMetaObject::invokeMethod(this, &Player::report, Qt::QueuedConnection);
    }

    void report()
    {
        QStringList loaded;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<Form *>(window);
            if (form && m_runtime.isLoaded(form)) {
                loaded << QStringLiteral("%1(%2)").arg(QLatin1String(form->metaObject()->className()),
                                                       form->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
            }
        }
        loaded.sort();
        loaded.prepend(QStringLiteral("loaded"));
        if (m_ending)
            loaded << QStringLiteral("ending");
        std::fputs(qPrintable(loaded.join(QLatin1Char(' ')) + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
    }

    Runtime &m_runtime;
    DialogDriver m_dialogs;
    bool m_ending = false;
};

// What main.cpp does, with the player on standard input.
int playFromStdin(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Program program(app);
    Player player(program.runtime());
    return app.exec();
}

} // namespace

class TestProgramEnd : public QObject
{
    Q_OBJECT

private slots:
    void endsWhenTheLastWindowCloses_data();
    void endsWhenTheLastWindowCloses();
};

void TestProgramEnd::endsWhenTheLastWindowCloses_data()
{
    // Pairs of an action and the program's answer; "exits" means it ends with code 0 instead.
    QTest::addColumn<QStringList>("script");
    QTest::newRow("the hidden main window keeps the program running")
        << QStringList{"state", "loaded Form1(hidden) Form3(shown)",
                       "unload Form3", "loaded Form1(hidden)",
                       "close Form1", "exits"};
    QTest::newRow("an information window outlives the main window")
        << QStringList{"start", "loaded Form1(shown)",
                       "trigger help", "loaded Form1(shown) Form5(shown)",
                       "trigger About", "loaded Form1(shown) Form2(shown) Form5(shown)",
                       "trigger Exit ОК", "loaded Form2(shown) Form5(shown)",
                       "close Form5", "loaded Form2(shown)",
                       "close Form2", "exits"};
    QTest::newRow("closing the main window with no other window ends the program")
        << QStringList{"start", "loaded Form1(shown)",
                       "close Form1", "exits"};
    QTest::newRow("leaving through the menu with no other window ends the program")
        << QStringList{"start", "loaded Form1(shown)",
                       "trigger Exit ОК", "exits"};
    QTest::newRow("closing the splash window ends the program")
        << QStringList{"state", "loaded Form1(hidden) Form3(shown)",
                       "close Form3", "exits"};
}

void TestProgramEnd::endsWhenTheLastWindowCloses()
{
    QFETCH(QStringList, script);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(playMode)});
    QVERIFY(program.waitForStarted());

    constexpr int generousMs = 60000;
    for (qsizetype i = 0; i + 1 < script.size(); i += 2) {
        const QString &action = script.at(i);
        const QString &expected = script.at(i + 1);
        program.write((action + QLatin1Char('\n')).toUtf8());
        if (expected == QLatin1String("exits")) {
            QVERIFY2(program.waitForFinished(generousMs), qPrintable(action));
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
            // The answer to the last action may or may not have gone out before the event loop ended.
            const QString lastWords = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
            QVERIFY2(lastWords.isEmpty() || lastWords == QLatin1String("loaded ending"), qPrintable(lastWords));
            return;
        }
        while (!program.canReadLine()) {
            if (!program.waitForReadyRead(generousMs))
                break;
        }
        QVERIFY2(program.canReadLine(), qPrintable(QStringLiteral("no answer to ") + action));
        QCOMPARE(QString::fromUtf8(program.readLine()).trimmed(), expected);
        QCOMPARE(program.state(), QProcess::Running);
    }
    QFAIL("the script must end with the program's exit");
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], playMode) == 0)
        return playFromStdin(argc, argv);
    QCoreApplication app(argc, argv);
    TestProgramEnd test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programend.moc"
