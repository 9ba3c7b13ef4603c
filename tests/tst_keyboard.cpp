// SPDX-License-Identifier: MIT
// The game played from the keyboard alone: every button of every window and dialog is reached by
// Tab and pressed by Enter or Space, the menu items are chosen by their shortcut keys, the guesses
// typed. Keys go where a player's keys go: to the control that has the focus.
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/runtime.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form5.h"
#include "windows/form6.h"
#include "dialogdriver.h"
#include "fakes.h"
#include "seriestexts.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using namespace SeriesTexts;

void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Where a key goes while the window is active: to its control with the focus, or to the window.
QWidget *keyTarget(QWidget *window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}

// A key pressed and released in the window, as a player presses it.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(keyTarget(window), key, modifiers);
}

// What the player does in one dialog, keys only: text typed into the focused edit field, then keys.
struct Keys
{
    QString typed;
    QList<Qt::Key> keys;
};

// Answers the modal dialogs from zero-delay timers, one step of keys per dialog, and notes each
// dialog's title, text and the caption of the button that has the focus when the last key goes.
class KeyboardDriver : public QObject
{
public:
    void play(const QList<Keys> &steps)
    {
        m_steps = steps;
        poll();
    }

    QStringList seen;
    QStringList unexpected;
    int remaining() const { return int(m_steps.size()); }

private:
    void poll() { QTimer::singleShot(0, this, &KeyboardDriver::answer); }

    void answer()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || m_handled.contains(dialog)) {
            poll();
            return;
        }
        m_handled.append(dialog);
        poll();
        if (m_steps.isEmpty()) {
            unexpected << dialog->windowTitle() + QLatin1Char('|') + DialogProbe::text(dialog);
            if (auto *modal = qobject_cast<QDialog *>(dialog))
                modal->reject();
            return;
        }
        const Keys step = m_steps.takeFirst();
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)) {
            unexpected << QStringLiteral("not active: ") + dialog->windowTitle();
            qobject_cast<QDialog *>(dialog)->reject();
            return;
        }
        if (!step.typed.isEmpty())
            QTest::keyClicks(keyTarget(dialog), step.typed);
        QString focused;
        for (qsizetype i = 0; i < step.keys.size(); ++i) {
            if (i + 1 == step.keys.size()) {
                auto *button = qobject_cast<QAbstractButton *>(dialog->focusWidget());
                focused = button ? button->text() : QStringLiteral("<edit>");
            }
            press(dialog, step.keys[i]);
        }
        seen << QStringList{dialog->windowTitle(), DialogProbe::text(dialog), focused}.join(QLatin1Char('|'));
        // Keys that leave the dialog open must not leave the test waiting in it.
        QTimer::singleShot(2000, dialog, [this, dialog] {
            if (!dialog->isVisible())
                return;
            unexpected << QStringLiteral("still open: ") + dialog->windowTitle();
            qobject_cast<QDialog *>(dialog)->reject();
        });
    }

    QList<Keys> m_steps;
    QList<QPointer<QWidget>> m_handled;
};

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playsFromTheSplashThroughTheHistoryWindow_data();
    void playsFromTheSplashThroughTheHistoryWindow();

private:
    // Gives the window the focus and tabs once, as a player does to make sure where the focus is;
    // returns the button that has it then.
    QPushButton *tabToButton(QWidget *window);

    QtDialogs dialogs;
    ScriptedRandom random;
    ScriptedClock clock;
    std::unique_ptr<Runtime> runtime;
};

void TestKeyboard::initTestCase()
{
    Application::prepare(*qApp);
    QLocale::setDefault(QLocale::c());
}

void TestKeyboard::init()
{
    random.values.clear();
    runtime = std::make_unique<Runtime>(dialogs, random, clock);
}

void TestKeyboard::cleanup()
{
    runtime.reset();
    processDeferredDeletes();
}

QPushButton *TestKeyboard::tabToButton(QWidget *window)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    press(window, Qt::Key_Tab);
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
        press(window, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    };
    random.values << 0.495f; // the number to guess: 50

    // The splash window: its start button hands over to the main window.
    QPointer<Form1> form1 = runtime->load<Form1>();
    QPointer<Form3> splash = runtime->loaded<Form3>();
    QVERIFY(splash);
    QPushButton *start = tabToButton(splash);
    QVERIFY(start);
    QCOMPARE(start->objectName(), QStringLiteral("Command1"));
    pressButton(splash);
    processDeferredDeletes();
    QVERIFY2(!runtime->loaded<Form3>(), "the splash window's button was not pressed");
    QVERIFY(form1->isVisible());

    // A series: a cancelled guess and going on, a right guess, no more games.
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));
    KeyboardDriver driver;
    driver.play({
        Keys{QStringLiteral("7"), {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}}, // Отмена
        Keys{QString(), {Qt::Key_Space}},                                      // Да: go on
        Keys{QStringLiteral("50"), {Qt::Key_Return}},                          // ОК, from the edit field
        Keys{QString(), {Qt::Key_Tab, Qt::Key_Enter}},                         // Нет
        Keys{QString(), {Qt::Key_Return}},                                     // ОК
    });
    press(form1, Qt::Key_F8);
    QCOMPARE(driver.seen, (QStringList{
                              inputTitle + QLatin1Char('|') + inputPrompt + QStringLiteral("|Отмена"),
                              errorTitle + QLatin1Char('|') + errorText + QStringLiteral("|Да"),
                              inputTitle + QLatin1Char('|') + inputPrompt + QStringLiteral("|<edit>"),
                              winTitle + QLatin1Char('|') + winText + QStringLiteral("|Нет"),
                              summaryTitle + QLatin1Char('|') + summaryText(QStringLiteral("1")) + QStringLiteral("|ОК"),
                          }));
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
