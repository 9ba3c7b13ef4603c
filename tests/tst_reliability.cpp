// SPDX-License-Identifier: MIT
// Faults that the sanitizer build's monkey test (tests/realwindow/monkey.py) found in the real
// program, each kept from coming back.
#include "dialogdriver.h"
#include "windowfixture.h"
#include "platform/dialogs.h"
#include "platform/runtime.h"
#include "seriestexts.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QDialog>
#include <QInputDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Message and input boxes that are really modal while they are open, as the game's own are: each
// runs a dialog's event loop, lets the test act on the game's windows from inside it (whileOpen,
// given the box's title), and then gives its scripted answer: the queued text or answer, else
// empty text or No.
class ModalDialogs final : public Dialogs
{
public:
    std::function<void(const QString &title)> whileOpen;
    QStringList titles;
    QQueue<QString> typed;
    QQueue<int> answers;

    int messageBox(const QString &, int style, const std::optional<QString> &title) override
    {
        openModal(title.value_or(QStringLiteral("<application title>")));
        if (style == MsgBox::OkOnly)
            return MsgBox::Ok;
        return answers.isEmpty() ? MsgBox::No : answers.dequeue();
    }

    QString inputBox(const QString &, const QString &title) override
    {
        openModal(title);
        return typed.isEmpty() ? QString() : typed.dequeue();
    }

private:
    void openModal(const QString &title)
    {
        titles << title;
        QDialog box;
        box.setWindowTitle(title);
        box.setWindowModality(Qt::ApplicationModal);
        QTimer::singleShot(0, &box, [&] {
            if (whileOpen)
                whileOpen(title);
            // Whatever the test's action left to be deleted goes now, while the box is still open,
            // as it would in the box's own event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            box.accept();
        });
        box.exec();
    }
};

} // namespace

class TestReliability : public QObject
{
    Q_OBJECT

private slots:
    void closingTheMainWindowWhileADialogIsOpenLeavesItLoaded_data();
    void closingTheMainWindowWhileADialogIsOpenLeavesItLoaded();
    void closingTheMainWindowAsTheInputBoxClosesLeavesItLoaded();
    void closingTheAboutWindowWhileItsGreetingIsOpenLeavesItLoaded();
    void closingTheMainWindowWithNoDialogOpenStillUnloadsIt();
};

void TestReliability::closingTheMainWindowWhileADialogIsOpenLeavesItLoaded_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("closedDuring");
    QTest::addColumn<bool>("loadedAfterwards");

    // The series: an empty entry, the error dialog answered No, the summary.
    QTest::newRow("Alt+F4 on the main window during the input box") << "New_game" << SeriesTexts::inputTitle << true;
    QTest::newRow("Alt+F4 on the main window during the error dialog") << "New_game" << SeriesTexts::errorTitle << true;
    QTest::newRow("Alt+F4 on the main window during the summary") << "New_game" << SeriesTexts::summaryTitle << true;
    // F4: the time played, after which Exit itself unloads the window.
    QTest::newRow("Alt+F4 on the main window during the time played") << "Exit" << "<application title>" << false;
}

void TestReliability::closingTheMainWindowWhileADialogIsOpenLeavesItLoaded()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, closedDuring);
    QFETCH(bool, loadedAfterwards);

    ModalDialogs dialogs;
    ScriptedRandom random;
    ScriptedClock clock;
    Runtime runtime(dialogs, random, clock);
    runtime.load<Form1>();
    runtime.loaded<Form3>()->Command1_Click();
    QPointer<Form1> main = runtime.loaded<Form1>();
    QVERIFY(main && main->isVisible());

    bool closed = false;
    bool loadedWhileTheBoxWasOpen = false;
    dialogs.whileOpen = [&](const QString &title) {
        if (title != closedDuring || closed)
            return;
        closed = true;
        main->close(); // what the window manager's close button and Alt+F4 come to
        loadedWhileTheBoxWasOpen = main && runtime.loaded<Form1>() == main.data();
    };
    QAction *action = main->findChild<QAction *>(menuItem);
    QVERIFY(action);
    action->trigger();

    QVERIFY(closed);
    // A window blocked by a modal box takes no input, its close included: the handler that opened
    // the box still runs inside it and goes on with the window once the box is answered.
    QVERIFY(loadedWhileTheBoxWasOpen);
    if (menuItem == QLatin1String("New_game"))
        QCOMPARE(dialogs.titles, QStringList({SeriesTexts::inputTitle, SeriesTexts::errorTitle, SeriesTexts::summaryTitle}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(!main.isNull(), loadedAfterwards);
    QCOMPARE(runtime.loaded<Form1>() != nullptr, loadedAfterwards);
    if (loadedAfterwards)
        QVERIFY(main->isVisible());
}

void TestReliability::closingTheMainWindowAsTheInputBoxClosesLeavesItLoaded()
{
    QtDialogs dialogs;
    ScriptedRandom random;
    ScriptedClock clock;
    Runtime runtime(dialogs, random, clock);
    runtime.load<Form1>();
    runtime.loaded<Form3>()->Command1_Click();
    QPointer<Form1> main = runtime.loaded<Form1>();

    // The player confirms the input box empty and presses Alt+F4 on the main window at once: the
    // close reaches the program in the same turn of the box's event loop as the Enter, after the
    // box has gone but before the series goes on. The error dialog then gets No, the summary OK.
    QStringList seen;
    bool loadedAfterTheClose = false;
    QTimer player;
    player.setInterval(0);
    connect(&player, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        seen << box->windowTitle();
        if (auto *input = qobject_cast<QInputDialog *>(box)) {
            input->accept();
            main->close();
            loadedAfterTheClose = main && runtime.loaded<Form1>() == main.data();
        } else if (QAbstractButton *no = DialogProbe::buttonWithText(box, DialogButtons::no)) {
            no->click();
        } else if (QAbstractButton *ok = DialogProbe::buttonWithText(box, DialogButtons::ok)) {
            ok->click();
        }
    });
    player.start();
    main->findChild<QAction *>(QStringLiteral("New_game"))->trigger();
    player.stop();

    QCOMPARE(seen, QStringList({SeriesTexts::inputTitle, SeriesTexts::errorTitle, SeriesTexts::summaryTitle}));
    QVERIFY(loadedAfterTheClose);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(main);
    QCOMPARE(runtime.loaded<Form1>(), main.data());
}

void TestReliability::closingTheAboutWindowWhileItsGreetingIsOpenLeavesItLoaded()
{
    ModalDialogs dialogs;
    ScriptedRandom random;
    ScriptedClock clock;
    Runtime runtime(dialogs, random, clock);
    QPointer<Form2> about = runtime.show<Form2>();
    QVERIFY(about);

    bool loadedWhileTheBoxWasOpen = false;
    dialogs.whileOpen = [&](const QString &) {
        about->close();
        loadedWhileTheBoxWasOpen = about && runtime.loaded<Form2>() == about.data();
    };
    QTest::mouseClick(control<QLabel>(about, "lblVersion"), Qt::LeftButton);

    QCOMPARE(dialogs.titles, QStringList({"Секретная кнопка:"}));
    QVERIFY(loadedWhileTheBoxWasOpen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(about);
    QCOMPARE(runtime.loaded<Form2>(), about.data());
}

void TestReliability::closingTheMainWindowWithNoDialogOpenStillUnloadsIt()
{
    ModalDialogs dialogs;
    ScriptedRandom random;
    ScriptedClock clock;
    Runtime runtime(dialogs, random, clock);
    runtime.load<Form1>();
    runtime.loaded<Form3>()->Command1_Click();
    QPointer<Form1> main = runtime.loaded<Form1>();

    QVERIFY(main->close());
    QCOMPARE(runtime.loaded<Form1>(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(main.isNull());
    QVERIFY(dialogs.titles.isEmpty());
}

QTEST_MAIN(TestReliability)
#include "tst_reliability.moc"
