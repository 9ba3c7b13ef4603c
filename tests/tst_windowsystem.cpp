// SPDX-License-Identifier: MIT
// The window system the game asks Qt for: X11 wherever an X server answers, unless the player
// named a platform; and the check that an X server answers, against a real one.
#include "platform/windowsystem.h"

#include <QTest>

// Checks the platform choice by feeding WindowSystem::preferredPlatform an argument list, an
// environment and a probe function, then comparing the platform name it returns. An empty result
// means the choice is left to Qt. The table-driven tests and the probe test build all three inputs
// themselves, so the session they run in has no say. The remaining tests call the real
// xServerAnswers: one needs a live server on DISPLAY, the other names displays expected to give no
// answer. Qt Test runs each slot that has a _data partner once per row of its table.
class TestWindowSystem : public QObject
{
    Q_OBJECT

private slots:
    void preferredPlatform_data();
    void preferredPlatform();
    void probeAsksTheServerOfDisplay();
    void runningXServerAnswers();
    void absentXServerDoesNotAnswer_data();
    void absentXServerDoesNotAnswer();
};

namespace {

// Splits each NAME=value at the first equals sign, so later ones stay in the value. "DISPLAY="
// gives a variable that is set but empty, which the tables use as a case apart from one left out.
QProcessEnvironment environmentOf(const QStringList &assignments)
{
    // Starts empty rather than from the process's own environment, so a variable absent from the
    // list is truly unset.
    QProcessEnvironment environment;
    for (const QString &assignment : assignments)
        environment.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
    return environment;
}

// The display is :1, unlike the :0 of the other lists, so the probe test can tell that the name
// was read from here.
const QStringList plasmaWayland = {QStringLiteral("XDG_SESSION_TYPE=wayland"), QStringLiteral("XDG_CURRENT_DESKTOP=KDE"),
                                   QStringLiteral("WAYLAND_DISPLAY=wayland-0"), QStringLiteral("DISPLAY=:1")};
const QStringList gnomeWayland = {QStringLiteral("XDG_SESSION_TYPE=wayland"), QStringLiteral("XDG_CURRENT_DESKTOP=GNOME"),
                                  QStringLiteral("WAYLAND_DISPLAY=wayland-0"), QStringLiteral("DISPLAY=:0")};
const QStringList plasmaX11 = {QStringLiteral("XDG_SESSION_TYPE=x11"), QStringLiteral("XDG_CURRENT_DESKTOP=KDE"),
                               QStringLiteral("DISPLAY=:0")};
const QStringList waylandWithoutXWayland = {QStringLiteral("XDG_SESSION_TYPE=wayland"),
                                            QStringLiteral("XDG_CURRENT_DESKTOP=sway"),
                                            QStringLiteral("WAYLAND_DISPLAY=wayland-1")};

} // namespace

void TestWindowSystem::preferredPlatform_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<bool>("xServerAnswers");
    QTest::addColumn<QByteArray>("expected");
    const QByteArrayList plain = {"brambulya"};
    const QByteArray xcb = "xcb";
    // A null byte array, which compares equal to an empty one.
    const QByteArray qtsChoice;

    QTest::newRow("Plasma on Wayland with XWayland: X11") << plasmaWayland << plain << true << xcb;
    QTest::newRow("GNOME on Wayland with XWayland: X11") << gnomeWayland << plain << true << xcb;
    QTest::newRow("an X11 session: X11") << plasmaX11 << plain << true << xcb;
    QTest::newRow("DISPLAY alone, no session type: X11") << QStringList{QStringLiteral("DISPLAY=:0")} << plain << true << xcb;
    QTest::newRow("Wayland without XWayland: Qt's choice") << waylandWithoutXWayland << plain << false << qtsChoice;
    // Same environment as the first row; only the probe's answer differs, so that answer alone
    // must turn xcb into Qt's choice.
    QTest::newRow("DISPLAY names a server that is gone: Qt's choice") << plasmaWayland << plain << false << qtsChoice;
    // The probe would say yes here and in the next row, so the result must come from the empty or
    // missing DISPLAY.
    QTest::newRow("empty DISPLAY: Qt's choice")
        << QStringList{QStringLiteral("DISPLAY="), QStringLiteral("WAYLAND_DISPLAY=wayland-0")} << plain << true << qtsChoice;
    QTest::newRow("a text console, no display at all: Qt's choice") << QStringList{} << plain << true << qtsChoice;
    QTest::newRow("the player chose wayland: Qt keeps it")
        << plasmaWayland + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland")} << plain << true << qtsChoice;
    QTest::newRow("the player chose offscreen: Qt keeps it")
        << plasmaX11 + QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")} << plain << true << qtsChoice;
    QTest::newRow("an empty QT_QPA_PLATFORM counts as unset")
        << plasmaWayland + QStringList{QStringLiteral("QT_QPA_PLATFORM=")} << plain << true << xcb;
    QTest::newRow("the player passed -platform wayland")
        << plasmaWayland << QByteArrayList{"brambulya", "-platform", "wayland"} << true << qtsChoice;
    QTest::newRow("the player passed --platform wayland")
        << plasmaWayland << QByteArrayList{"brambulya", "--platform", "wayland"} << true << qtsChoice;
    // The first argument is the program's own name, so the search for the option must start after
    // it.
    QTest::newRow("a program named -platform is no choice")
        << plasmaWayland << QByteArrayList{"-platform"} << true << xcb;
    QTest::newRow("other arguments are no choice")
        << plasmaWayland << QByteArrayList{"brambulya", "-style", "fusion"} << true << xcb;
}

void TestWindowSystem::preferredPlatform()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArrayList, arguments);
    QFETCH(bool, xServerAnswers);
    QFETCH(QByteArray, expected);
    // The probe ignores the display it is given and returns the row's answer, so no server is
    // contacted.
    const QByteArray chosen = WindowSystem::preferredPlatform(arguments, environmentOf(environment),
                                                              [&](const QByteArray &) { return xServerAnswers; });
    QCOMPARE(chosen, expected);
}

// The probe is asked about $DISPLAY, and not at all once the player has chosen a platform.
void TestWindowSystem::probeAsksTheServerOfDisplay()
{
    QByteArrayList asked;
    const auto probe = [&](const QByteArray &display) {
        asked << display;
        return true;
    };
    QCOMPARE(WindowSystem::preferredPlatform({"brambulya"}, environmentOf(plasmaWayland), probe), QByteArray("xcb"));
    QCOMPARE(asked, QByteArrayList{":1"});
    // Without this the :1 recorded by the first call would still be in the list and fail the last
    // comparison.
    asked.clear();
    // The result is dropped because the table already covers it; what counts is that the probe is
    // not called.
    WindowSystem::preferredPlatform({"brambulya"}, environmentOf(plasmaWayland + QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland")}),
                                    probe);
    QCOMPARE(asked, QByteArrayList{});
}

// Runs in an X session of its own, whose server is on $DISPLAY.
void TestWindowSystem::runningXServerAnswers()
{
    // Read from the real environment, since a real server has to answer.
    const QByteArray display = qgetenv("DISPLAY");
    QVERIFY2(!display.isEmpty(), "no DISPLAY: this test runs inside an X session");
    QVERIFY(WindowSystem::xServerAnswers(display));
    // The whole path with the real probe: WAYLAND_DISPLAY is set as well, and the answering X
    // server must still win.
    QCOMPARE(WindowSystem::preferredPlatform({"brambulya"},
                                             environmentOf({QStringLiteral("WAYLAND_DISPLAY=wayland-0"),
                                                            QStringLiteral("DISPLAY=") + QString::fromLocal8Bit(display)}),
                                             WindowSystem::xServerAnswers),
             QByteArray("xcb"));
}

void TestWindowSystem::absentXServerDoesNotAnswer_data()
{
    QTest::addColumn<QByteArray>("display");
    QTest::newRow("a display number no server listens on") << QByteArray(":64999");
    QTest::newRow("a display that is no display name") << QByteArray("not a display");
    QTest::newRow("a socket path that does not exist") << QByteArray("/nonexistent/socket:0");
}

void TestWindowSystem::absentXServerDoesNotAnswer()
{
    QFETCH(QByteArray, display);
    QVERIFY(!WindowSystem::xServerAnswers(display));
}

// Creates a QCoreApplication, so no platform plugin is loaded and the test program itself needs no
// display to start.
QTEST_GUILESS_MAIN(TestWindowSystem)
#include "tst_windowsystem.moc"
