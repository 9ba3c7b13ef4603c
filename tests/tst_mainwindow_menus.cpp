// SPDX-License-Identifier: MIT
// The main window's menus and shortcuts, and the information windows they show.
#include "mainwindowfixture.h"

#include "windows/form2.h"
#include "windows/form5.h"
#include "windows/form6.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

// Presses the main window's shortcuts and reads back which windows the runtime then holds loaded.
// Dialogs opened by a key run while that key press is still being handled, so a DialogDriver gets
// its answers before the key is sent, and the results are checked once keyClick returns. A
// DialogWatcher keeps its own list of the dialogs shown, against which the driver's list can be
// held. The information windows are not modal and need no driver.
class TestMainWindowMenus : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { start(); }
    void cleanup() { stop(); }

    void shortcutsAreDeadWhileADialogIsOpen();
    void shortcutsBelongToTheMainWindow();
    void informationWindowsOnePerClass_data();
    void informationWindowsOnePerClass();
    void menusAsThePlayerSeesThem();
};

void TestMainWindowMenus::shortcutsAreDeadWhileADialogIsOpen()
{
    QVERIFY(startAndHandOver());
    // Queued before F8, because the series that F8 starts draws its secret number from here.
    random.values << secretValue(10);
    DialogWatcher watcher;

    QStringList whileOpen;
    // Runs while the input dialog is open. It only collects strings, since a failing QVERIFY would
    // return from the lambda before Cancel is clicked and leave the dialog open.
    const auto pressAll = [&](QWidget *dialog) {
        const struct
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {{Qt::Key_F1, Qt::NoModifier}, {Qt::Key_H, Qt::ControlModifier}, {Qt::Key_A, Qt::ControlModifier},
                    {Qt::Key_F4, Qt::NoModifier}, {Qt::Key_F8, Qt::NoModifier}};
        for (const auto &key : keys) {
            // To the dialog, where the player's keys go; and to the main window behind it.
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
            // The focus widget is looked up again for each key, as an earlier key could have moved
            // the focus. Without one the dialog itself gets the key.
            QTest::keyClick(focus, key.key, key.modifiers);
            QTest::keyClick(form1, key.key, key.modifiers);
        }
        // Each entry catches another leak: F8 would put a new modal dialog in front, F1, Ctrl+H
        // and Ctrl+A would load Form5, Form6 and Form2, and F4 would bring its own dialog or
        // unload Form1.
        whileOpen << QStringLiteral("modal %1").arg(QApplication::activeModalWidget() == dialog ? "same" : "changed")
                  << QStringLiteral("rules %1").arg(runtime->loaded<Form5>() ? "loaded" : "not loaded")
                  << QStringLiteral("history %1").arg(runtime->loaded<Form6>() ? "loaded" : "not loaded")
                  << QStringLiteral("about %1").arg(runtime->loaded<Form2>() ? "loaded" : "not loaded")
                  << QStringLiteral("main %1").arg(runtime->loaded<Form1>() ? "loaded" : "not loaded");
        // Cancel comes last, so that the entries above describe the state with the dialog still
        // open.
        QTest::mouseClick(DialogProbe::buttonWithText(dialog, DialogButtons::cancel), Qt::LeftButton);
    };
    DialogDriver driver(form1);
    // Cancelling the input counts as a bad entry and brings the error box. No ends the series
    // there, and OK closes the summary that follows.
    driver.play({answerBy(pressAll), click(DialogButtons::no), click(DialogButtons::ok)});
    QTest::keyClick(form1, Qt::Key_F8);

    QCOMPARE(whileOpen, (QStringList{"modal same", "rules not loaded", "history not loaded", "about not loaded", "main loaded"}));
    QCOMPARE(driver.seen, (QStringList{inputSeen(), boxSeen(errorTitle, errorText, "Да,Нет"), summarySeen(0)}));
    QCOMPARE(driver.unexpected, QStringList());
    // An exact list in order, so a fourth dialog opened by one of the keys would show up here.
    QCOMPARE(watcher.shown, (QStringList{inputTitle, errorTitle, summaryTitle}));
    QVERIFY(!runtime->loaded<Form5>() && !runtime->loaded<Form6>() && !runtime->loaded<Form2>());
    QVERIFY(runtime->isLoaded(form1));
}

void TestMainWindowMenus::shortcutsBelongToTheMainWindow()
{
    QVERIFY(startAndHandOver());
    QTest::keyClick(form1, Qt::Key_F1);
    Form5 *rules = runtime->loaded<Form5>();
    QVERIFY(rules);
    rules->activateWindow();
    // The shortcuts act only in the active window. If the keys were sent before the rules window
    // was active, the test could pass or fail for the wrong reason.
    QVERIFY(QTest::qWaitForWindowActive(rules));
    DialogWatcher watcher;
    DialogDriver driver(form1); // dismisses anything that should not come
    driver.play({});

    // The keys of the main window's menus, pressed in the rules window, do nothing.
    QTest::keyClick(rules, Qt::Key_F8);
    QTest::keyClick(rules, Qt::Key_F4);
    QTest::keyClick(rules, Qt::Key_H, Qt::ControlModifier);
    QTest::keyClick(rules, Qt::Key_A, Qt::ControlModifier);

    QCOMPARE(watcher.shown, QStringList());
    QCOMPARE(driver.unexpected, QStringList());
    QVERIFY(!runtime->loaded<Form6>() && !runtime->loaded<Form2>());
    // F4 would have unloaded the main window, so this line covers that key.
    QVERIFY(runtime->isLoaded(form1));
}

void TestMainWindowMenus::informationWindowsOnePerClass_data()
{
    QTest::addColumn<QKeySequence>("keys");
    // Compared with the class name from the meta-object, so it must be spelled exactly as the C++
    // class.
    QTest::addColumn<QString>("windowClass");
    QTest::newRow("F1 shows one rules window") << QKeySequence(Qt::Key_F1) << "Form5";
    QTest::newRow("Ctrl+H shows one history window") << QKeySequence(Qt::CTRL | Qt::Key_H) << "Form6";
    QTest::newRow("Ctrl+A shows one about window") << QKeySequence(Qt::CTRL | Qt::Key_A) << "Form2";
}

void TestMainWindowMenus::informationWindowsOnePerClass()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, windowClass);
    QVERIFY(startAndHandOver());
    const auto windowsOfClass = [&] {
        QList<QWidget *> found;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // Hidden windows are not counted, so the number is what the player has on the screen.
            if (QLatin1String(window->metaObject()->className()) == windowClass && window->isVisible())
                found << window;
        }
        return found;
    };
    // The information window from an earlier press may be the active one. The main window is made
    // active again each time, or its shortcut would not fire.
    const auto press = [&] {
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1));
        QTest::keySequence(form1, keys);
    };

    press();
    QList<QWidget *> shown = windowsOfClass();
    QCOMPARE(shown.size(), 1);
    // A QPointer turns null when its window is deleted, which is how the test later sees that
    // closing destroyed it.
    QPointer<QWidget> first = shown.first();
    QVERIFY(runtime->isLoaded(qobject_cast<Form *>(first.data())));
    QCOMPARE(first->parentWidget(), nullptr);
    // A modal window would block the main window, and the second press below could not reach it.
    QCOMPARE(first->windowModality(), Qt::NonModal);
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    press();
    // Comparing the pointer as well as the count shows that the second press kept the window and
    // did not replace it.
    QCOMPARE(windowsOfClass(), QList<QWidget *>{first.data()});

    first->close();
    // The closed window is deleted by a deferred delete, so the pointer becomes null only after
    // these events have run.
    processDeferredDeletes();
    QVERIFY(first.isNull());
    QCOMPARE(windowsOfClass().size(), 0);

    // With the old window gone, the same key has to load a new one; a reference kept to the
    // deleted window would show here.
    press();
    shown = windowsOfClass();
    QCOMPARE(shown.size(), 1);
    QVERIFY(runtime->isLoaded(qobject_cast<Form *>(shown.first())));
    QVERIFY(runtime->isLoaded(form1));
}

void TestMainWindowMenus::menusAsThePlayerSeesThem()
{
    form1 = loadMainWindow<Form1>(*runtime);
    auto *bar = form1->findChild<QMenuBar *>();
    QVERIFY(bar);
    // A native menu bar would sit outside the window and take no height from it.
    QVERIFY(!bar->isNativeMenuBar());
    QStringList seen;
    for (QAction *menuAction : bar->actions()) {
        QMenu *menu = menuAction->menu();
        QVERIFY(menu);
        // text() returns the raw caption, with an ampersand if there is one, so the last check
        // below can find it.
        seen << menu->objectName() + QLatin1Char('=') + menuAction->text();
        for (QAction *item : menu->actions()) {
            QVERIFY2(!item->isSeparator(), qPrintable(menu->objectName()));
            QVERIFY(item->isEnabled() && item->isVisible() && !item->isChecked());
            // This context is what confines the keys to the main window, as
            // shortcutsBelongToTheMainWindow expects.
            QCOMPARE(item->shortcutContext(), Qt::WindowShortcut);
            // toString() uses the portable form by default, so Ctrl+H reads the same whatever the
            // language of the system.
            seen << QStringLiteral("  %1=%2 %3").arg(item->objectName(), item->text(), item->shortcut().toString());
        }
    }
    QCOMPARE(seen, (QStringList{"Gae=Игра", "  New_game=Новая игра F8", "  Exit=Выход F4", "Spravka=Справка",
                                "  help=Правила F1", "  history=История версий Ctrl+H", "  About=О программе Ctrl+A"}));
    // No access keys: an ampersand would make one.
    QVERIFY(!seen.join(QString()).contains(QLatin1Char('&')));
}

QTEST_MAIN(TestMainWindowMenus)
#include "tst_mainwindow_menus.moc"
