// SPDX-License-Identifier: MIT
// What the windows ask of Windows itself, read back from the windows: their frames and title-bar
// buttons as Windows has them (the window styles, the main window's system menu, the edges a
// player could size by, the main window's place), the icon of their window class, no task-bar
// button for the splash and about windows (the tool-window style, which the task bar passes
// over), and a history window whose move command goes nowhere. Runs on Qt's windows platform
// (under Wine in the tests); the program is built with the game's own resources, as the game is.
#include "windowfixture.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form5.h"
#include "windows/form6.h"

#include "platform/design.h"
#include "platform/windowhints.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <windows.h>
#include <commctrl.h>

namespace {

// Sees the system commands that get past the game's own handling, on their way to Qt's window
// procedure and Windows' default one: installed ahead of the game's, it comes after it.
LRESULT CALLBACK spy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    if (message == WM_SYSCOMMAND)
        reinterpret_cast<QList<WPARAM> *>(data)->append(wParam & 0xFFF0);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

HWND handleOf(QWidget *window)
{
    return HWND(window->winId());
}

LONG_PTR extendedStyle(QWidget *window)
{
    return GetWindowLongPtrW(handleOf(window), GWL_EXSTYLE);
}

bool hasMoveInSystemMenu(QWidget *window)
{
    HMENU menu = GetSystemMenu(handleOf(window), FALSE);
    return menu && GetMenuState(menu, SC_MOVE, MF_BYCOMMAND) != UINT(-1);
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// The frame and title bar of a window as its styles give them.
struct Frame
{
    bool sizing, caption, systemMenu, minimise, maximise, toolWindow;

    static Frame of(QWidget *window)
    {
        const LONG_PTR style = GetWindowLongPtrW(handleOf(window), GWL_STYLE);
        return {bool(style & WS_THICKFRAME), (style & WS_CAPTION) == WS_CAPTION, bool(style & WS_SYSMENU),
                bool(style & WS_MINIMIZEBOX), bool(style & WS_MAXIMIZEBOX), bool(extendedStyle(window) & WS_EX_TOOLWINDOW)};
    }
    bool operator==(const Frame &) const = default;
    QString text() const
    {
        return QStringLiteral("sizing frame %1, caption %2, system menu %3, minimise %4, maximise %5, tool window %6")
            .arg(yesNo(sizing), yesNo(caption), yesNo(systemMenu), yesNo(minimise), yesNo(maximise), yesNo(toolWindow));
    }
};

QWidget *showWindow(Runtime &runtime, const QString &name)
{
    if (name == QLatin1String("Form1")) {
        // The main window comes up hidden, behind the splash window, until the hand-off shows it.
        Form1 *main = runtime.load<Form1>();
        main->setVisible(true);
        return main;
    }
    if (name == QLatin1String("Form2"))
        return runtime.show<Form2>();
    if (name == QLatin1String("Form3"))
        return runtime.show<Form3>();
    if (name == QLatin1String("Form5"))
        return runtime.show<Form5>();
    return runtime.show<Form6>();
}

// The window's system menu as Windows shows it, opened as Alt+Space opens it: each command's
// state (MF_GRAYED, MF_DISABLED; -1 for a command the menu lacks), read while the menu is up.
// Windows sets the states as the menu opens, from the window's styles. Empty when no menu opened.
QHash<UINT, UINT> systemMenuAsShown(QWidget *window, const QList<UINT> &commands)
{
    const HWND hwnd = handleOf(window);
    QHash<UINT, UINT> states;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // "#32768" is the class of a shown menu.
        const HWND shown = FindWindowW(L"#32768", nullptr);
        if (!shown || !IsWindowVisible(shown))
            return;
        HMENU menu = GetSystemMenu(hwnd, FALSE);
        for (UINT command : commands)
            states.insert(command, menu ? GetMenuState(menu, command, MF_BYCOMMAND) : UINT(-1));
        poll.stop();
        EndMenu();
    });
    poll.start();
    PostMessageW(hwnd, WM_SYSCOMMAND, SC_KEYMENU, VK_SPACE);
    if (!QTest::qWaitFor([&] { return !poll.isActive(); }, 10000))
        states.clear();
    return states;
}

// The hit-test code Windows gives a point of the window's frame: the sizing codes run from HTLEFT
// to HTBOTTOMRIGHT, and show a sizing pointer.
bool sizesThere(HWND hwnd, QPoint point)
{
    const LRESULT code = SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(point.x(), point.y()));
    return code >= HTLEFT && code <= HTBOTTOMRIGHT;
}

// The edges and corners of the window's frame where a player could size it.
QStringList sizingEdges(QWidget *window)
{
    const HWND hwnd = handleOf(window);
    RECT r;
    GetWindowRect(hwnd, &r);
    const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    const struct
    {
        const char *name;
        QPoint point;
    } places[] = {
        {"left", {int(r.left), midY}},          {"right", {int(r.right) - 1, midY}},
        {"top", {midX, int(r.top)}},            {"bottom", {midX, int(r.bottom) - 1}},
        {"top left", {int(r.left), int(r.top)}}, {"top right", {int(r.right) - 1, int(r.top)}},
        {"bottom left", {int(r.left), int(r.bottom) - 1}}, {"bottom right", {int(r.right) - 1, int(r.bottom) - 1}},
    };
    QStringList found;
    for (const auto &place : places) {
        if (sizesThere(hwnd, place.point))
            found << QLatin1String(place.name);
    }
    return found;
}

QImage iconImage(HICON icon)
{
    // Premultiplied, so that every transparent pixel reads the same.
    return QImage::fromHICON(icon).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

Q_DECLARE_METATYPE(Frame)

class TestWindowHints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { fixture.start(); }
    void cleanup() { fixture.stop(); }
    void frames_data();
    void frames();
    void mainWindowSystemMenu_data();
    void mainWindowSystemMenu();
    void sizingEdges_data();
    void sizingEdges();
    void mainWindowClientAreaAtItsDesignPlace();
    void windowClassIconIsTheGames();
    void taskBarButtons_data();
    void taskBarButtons();
    void historyWindowHasNoMoveInItsMenu();
    void moveCommandStopsAtTheGame();

private:
    WindowFixture fixture;
};

void TestWindowHints::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
}

void TestWindowHints::frames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<Frame>("frame");
    // sizing frame, caption, system menu, minimise, maximise, tool window
    QTest::newRow("main window: fixed single, control menu, minimise") << QStringLiteral("Form1")
                                                                        << Frame{false, true, true, true, false, false};
    QTest::newRow("history window: fixed single, caption alone") << QStringLiteral("Form6")
                                                                  << Frame{false, true, false, false, false, false};
    QTest::newRow("rules window: sizable, caption alone") << QStringLiteral("Form5")
                                                           << Frame{true, true, false, false, false, false};
    QTest::newRow("splash window: no frame, tool window") << QStringLiteral("Form3")
                                                           << Frame{false, false, false, false, false, true};
    QTest::newRow("about window: no frame, tool window") << QStringLiteral("Form2")
                                                          << Frame{false, false, false, false, false, true};
}

void TestWindowHints::frames()
{
    QFETCH(QString, window);
    QFETCH(Frame, frame);
    QWidget *shown = showWindow(*fixture.runtime, window);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    const Frame read = Frame::of(shown);
    qInfo("%s: %s", qPrintable(window), qPrintable(read.text()));
    QVERIFY2(read == frame, qPrintable(QStringLiteral("expected ") + frame.text()));
}

void TestWindowHints::mainWindowSystemMenu_data()
{
    QTest::addColumn<uint>("command");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Restore: greyed") << uint(SC_RESTORE) << false;
    QTest::newRow("Move") << uint(SC_MOVE) << true;
    QTest::newRow("Size: greyed, the window is fixed") << uint(SC_SIZE) << false;
    QTest::newRow("Minimise") << uint(SC_MINIMIZE) << true;
    QTest::newRow("Maximise: greyed") << uint(SC_MAXIMIZE) << false;
    QTest::newRow("Close") << uint(SC_CLOSE) << true;
}

void TestWindowHints::mainWindowSystemMenu()
{
    QFETCH(uint, command);
    QFETCH(bool, enabled);
    Form1 *main = fixture.runtime->load<Form1>();
    main->setVisible(true);
    QVERIFY(QTest::qWaitForWindowActive(main));
    const QHash<UINT, UINT> states = systemMenuAsShown(main, {command});
    QVERIFY2(!states.isEmpty(), "no system menu opened");
    const UINT state = states.value(command);
    qInfo("state %#x", state);
    QVERIFY2(state != UINT(-1), "not in the system menu");
    QCOMPARE(!(state & (MF_GRAYED | MF_DISABLED)), enabled);
}

void TestWindowHints::sizingEdges_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("sizable");
    QTest::newRow("main window, active: none") << QStringLiteral("Form1") << true << false;
    QTest::newRow("main window, inactive: none") << QStringLiteral("Form1") << false << false;
    QTest::newRow("history window, active: none") << QStringLiteral("Form6") << true << false;
    QTest::newRow("history window, inactive: none") << QStringLiteral("Form6") << false << false;
    QTest::newRow("rules window, inactive: every edge") << QStringLiteral("Form5") << false << true;
}

void TestWindowHints::sizingEdges()
{
    QFETCH(QString, window);
    QFETCH(bool, active);
    QFETCH(bool, sizable);
    QWidget *shown = showWindow(*fixture.runtime, window);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QWidget other;
    other.setGeometry(600, 500, 200, 100);
    if (active) {
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
    } else {
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // The window under test may still be taking the activation its showing asked for: the
        // other window is activated until it has kept it for a moment.
        QDeadlineTimer deadline(5000);
        int kept = 0;
        while (kept < 3 && !deadline.hasExpired()) {
            if (other.isActiveWindow() && !shown->isActiveWindow()) {
                ++kept;
            } else {
                kept = 0;
                other.activateWindow();
            }
            QTest::qWait(50);
        }
        QVERIFY(other.isActiveWindow());
        QVERIFY(!shown->isActiveWindow());
    }
    const QStringList edges = ::sizingEdges(shown);
    qInfo("sizing pointer on: %s", qPrintable(edges.join(QStringLiteral(", "))));
    if (sizable)
        QCOMPARE(edges.size(), 8);
    else
        QCOMPARE(edges, QStringList());
}

void TestWindowHints::mainWindowClientAreaAtItsDesignPlace()
{
    Form1 *main = fixture.runtime->load<Form1>();
    main->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    const HWND hwnd = handleOf(main);
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    RECT frame;
    GetWindowRect(hwnd, &frame);
    // The design's client area lies under the menu bar, which Qt draws inside Windows' client area.
    const QPoint underMenu = QPoint(client.x, client.y) + control(main, "clientArea")->mapTo(main, QPoint(0, 0));
    qInfo("client area under the menu bar at %d,%d; window at %ld,%ld", underMenu.x(), underMenu.y(), frame.left,
          frame.top);
    // 45 twips from the left and 735 from the top of the screen, with the frame on the screen.
    QCOMPARE(underMenu, QPoint(Design::px(45), Design::px(735)));
    QVERIFY(frame.left >= 0);
    QVERIFY(frame.top >= 0);
}

void TestWindowHints::windowClassIconIsTheGames()
{
    Form1 *main = fixture.runtime->load<Form1>();
    main->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    const auto classIcon = HICON(GetClassLongPtrW(handleOf(main), GCLP_HICON));
    const auto classSmallIcon = HICON(GetClassLongPtrW(handleOf(main), GCLP_HICONSM));
    QVERIFY(classIcon);
    QVERIFY(classSmallIcon);
    const QImage game = QImage(QStringLiteral(":/icon.xpm")).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(iconImage(classIcon), game);
    QCOMPARE(iconImage(classSmallIcon).size(), QSize(16, 16));
}

void TestWindowHints::taskBarButtons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("button");
    QTest::newRow("splash window: none") << QStringLiteral("Form3") << false;
    QTest::newRow("about window: none") << QStringLiteral("Form2") << false;
    QTest::newRow("rules window: a button") << QStringLiteral("Form5") << true;
    QTest::newRow("history window: a button") << QStringLiteral("Form6") << true;
}

void TestWindowHints::taskBarButtons()
{
    QFETCH(QString, window);
    QFETCH(bool, button);
    Runtime &runtime = *fixture.runtime;
    QWidget *shown = window == QLatin1String("Form3")   ? static_cast<QWidget *>(runtime.show<Form3>())
                     : window == QLatin1String("Form2") ? static_cast<QWidget *>(runtime.show<Form2>())
                     : window == QLatin1String("Form5") ? static_cast<QWidget *>(runtime.show<Form5>())
                                                        : static_cast<QWidget *>(runtime.show<Form6>());
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // The task bar shows a button for a visible window without an owner unless it is a tool
    // window, and always for one with WS_EX_APPWINDOW.
    const LONG_PTR style = extendedStyle(shown);
    QCOMPARE(bool(style & WS_EX_TOOLWINDOW), !button);
    QVERIFY(!(style & WS_EX_APPWINDOW));
    QCOMPARE(GetWindow(handleOf(shown), GW_OWNER), HWND(nullptr));
    // Hidden and shown again, as showing a loaded window does, it keeps its style.
    shown->hide();
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    QCOMPARE(extendedStyle(shown), style);
}

void TestWindowHints::historyWindowHasNoMoveInItsMenu()
{
    Form6 *history = fixture.runtime->show<Form6>();
    QVERIFY(QTest::qWaitForWindowExposed(history));
    QVERIFY(!hasMoveInSystemMenu(history));

    // A window with a system menu (the history window's flags give it none) loses Move from it,
    // and only when it asks.
    QWidget asked;
    QWidget plain;
    WindowHints::askNotMovable(&asked);
    asked.show();
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&asked));
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QVERIFY(!hasMoveInSystemMenu(&asked));
    QVERIFY(hasMoveInSystemMenu(&plain));
}

void TestWindowHints::moveCommandStopsAtTheGame()
{
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window.resize(200, 100);
    QList<WPARAM> passed;
    QVERIFY(SetWindowSubclass(handleOf(&window), spy, 1, reinterpret_cast<DWORD_PTR>(&passed)));
    WindowHints::askNotMovable(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint place = window.pos();

    // From the title bar (HTCAPTION in the low bits) and from the keyboard; another command goes on.
    SendMessageW(handleOf(&window), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    SendMessageW(handleOf(&window), WM_SYSCOMMAND, SC_MOVE, 0);
    SendMessageW(handleOf(&window), WM_SYSCOMMAND, SC_ARRANGE, 0);
    QCOMPARE(passed, QList<WPARAM>{SC_ARRANGE});
    QCOMPARE(window.pos(), place);
    RemoveWindowSubclass(handleOf(&window), spy, 1);
}

QTEST_MAIN(TestWindowHints)
#include "tst_windowhints.moc"
