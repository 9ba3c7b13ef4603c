// SPDX-License-Identifier: MIT
// What the windows ask of Windows itself, read back from the windows: no task-bar button for the
// splash and about windows (the tool-window style, which the task bar passes over), and a history
// window whose move command goes nowhere. Runs on Qt's windows platform (under Wine in the tests).
#include "windowfixture.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form5.h"
#include "windows/form6.h"

#include "platform/windowhints.h"

#include <QGuiApplication>
#include <QTest>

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

} // namespace

class TestWindowHints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { fixture.start(); }
    void cleanup() { fixture.stop(); }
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
