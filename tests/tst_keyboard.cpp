// SPDX-License-Identifier: MIT
// The game played from the keyboard alone: every button of every window and dialog is reached by
// Tab and pressed by Enter or Space, the menu items are chosen by their shortcut keys, the guesses
// typed. Keys go where a player's keys go: to the control that has the focus.
#include "mainwindowfixture.h"

#include "windows/form2.h"
#include "windows/form5.h"
#include "windows/form6.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// A key pressed and released in the window, as a player presses it.
void pressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(keyTarget(window), key, modifiers);
}

} // namespace

class TestKeyboard : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { start(); }
    void cleanup() { stop(); }

    void playsFromTheSplashThroughTheHistoryWindow_data();
    void playsFromTheSplashThroughTheHistoryWindow();

private:
    // Gives the window the focus and tabs once, as a player does to make sure where the focus is;
    // returns the button that has it then.
    QPushButton *tabToButton(QWidget *window);
};

QPushButton *TestKeyboard::tabToButton(QWidget *window)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    pressKey(window, Qt::Key_Tab);
    auto *button = qobject_cast<QPushButton *>(window->focusWidget());
    return button && button->window() == window ? button : nullptr;
}

void TestKeyboard::playsFromTheSplashThroughTheHistoryWindow_data()
{
    QTest::addColumn<int>("keyCode"); // what presses the windows' buttons
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestKeyboard::playsFromTheSplashThroughTheHistoryWindow()
{
    QFETCH(int, keyCode);
    const Qt::Key key = Qt::Key(keyCode);
    const auto pressButton = [key](QWidget *window) {
        pressKey(window, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    };
    // The splash window: its start button hands over to the main window.
    form1 = runtime->load<Form1>();
    QPointer<Form3> splash = runtime->loaded<Form3>();
    QVERIFY(splash);
    QPushButton *start = tabToButton(splash);
    QVERIFY(start);
    QCOMPARE(start->objectName(), QStringLiteral("Command1"));
    pressButton(splash);
    processDeferredDeletes();
    QVERIFY2(!runtime->loaded<Form3>(), "the splash window's button was not pressed");
    QVERIFY(form1->isVisible());

    // A series: a cancelled guess and going on, a right guess, no more games. The secret is queued
    // only now, as the splash window's animation draws from the same generator while it runs.
    random.values.clear();
    random.values << secretValue(50);
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    DialogDriver driver(form1);
    driver.play({
        pressKeys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, QStringLiteral("7")), // Отмена
        pressKeys({Qt::Key_Space}),                                                 // Да: go on
        pressKeys({Qt::Key_Return}, QStringLiteral("50")),                          // ОК, from the edit field
        pressKeys({Qt::Key_Tab, Qt::Key_Enter}),                                    // Нет
        pressKeys({Qt::Key_Return}),                                                // ОК
    });
    pressKey(form1, Qt::Key_F8);
    QCOMPARE(driver.seen, (QStringList{
                              inputSeen(),
                              boxSeen(errorTitle, errorText, QStringLiteral("Да,Нет")),
                              inputSeen(),
                              boxSeen(winTitle, winText, QStringLiteral("Да,Нет")),
                              summarySeen(1),
                          }));
    QCOMPARE(driver.lastKeyOn, (QStringList{QStringLiteral("Отмена"), QStringLiteral("Да"), QStringLiteral("<edit>"),
                                            QStringLiteral("Нет"), QStringLiteral("ОК")}));
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(driver.remaining(), 0);

    // The information windows, each closed by its button.
    struct Opened
    {
        QKeySequence shortcut;
        const char *button;
        std::function<bool()> isLoaded;
    };
    const QList<Opened> windows{
        {QKeySequence(Qt::Key_F1), "cmdOK", [this] { return runtime->loaded<Form5>() != nullptr; }},
        {QKeySequence(Qt::CTRL | Qt::Key_A), "cmdOK", [this] { return runtime->loaded<Form2>() != nullptr; }},
        {QKeySequence(Qt::CTRL | Qt::Key_H), "Command1", [this] { return runtime->loaded<Form6>() != nullptr; }},
    };
    for (const Opened &opened : windows) {
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1));
        QTest::keySequence(keyTarget(form1), opened.shortcut);
        QVERIFY2(opened.isLoaded(), qPrintable(opened.shortcut.toString()));
        QWidget *shown = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top != form1 && top->isVisible() && top->findChild<QPushButton *>(QLatin1String(opened.button)))
                shown = top;
        }
        QVERIFY(shown);
        QPushButton *button = tabToButton(shown);
        QVERIFY(button);
        QCOMPARE(button->objectName(), QLatin1String(opened.button));
        pressButton(shown);
        processDeferredDeletes();
        QVERIFY2(!opened.isLoaded(), qPrintable(QStringLiteral("%1 still open").arg(opened.button)));
    }

    // The history window's button only closed it: the main window is as the series left it.
    QVERIFY(form1->isVisible());
    QCOMPARE(form1->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("1"));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
