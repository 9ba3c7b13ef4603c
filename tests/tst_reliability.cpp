// SPDX-License-Identifier: MIT
// Faults that the sanitizer build's monkey test (tests/realwindow/monkey.py) found in the real
// program, each kept from coming back.
#include "mainwindowfixture.h"
#include "generated/appinfo.h"
#include "windows/form2.h"

#include <QAction>
#include <QInputDialog>

namespace {

QStringList titlesOf(const QStringList &seen)
{
    QStringList titles;
    for (const QString &dialog : seen)
        titles << dialog.section(QLatin1Char('|'), 0, 0);
    return titles;
}

} // namespace

// The game's own message and input boxes, answered by the player, while the test acts on the
// game's windows from inside them.
class TestReliability : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { start(); }
    void cleanup() { stop(); }

    void closingTheMainWindowWhileADialogIsOpenLeavesItLoaded_data();
    void closingTheMainWindowWhileADialogIsOpenLeavesItLoaded();
    void closingTheMainWindowAsTheInputBoxClosesLeavesItLoaded();
    void closingTheAboutWindowWhileItsGreetingIsOpenLeavesItLoaded();
    void closingTheMainWindowWithNoDialogOpenStillUnloadsIt();
};

void TestReliability::closingTheMainWindowWhileADialogIsOpenLeavesItLoaded_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("closedDuring"); // which of the steps' dialogs
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("loadedAfterwards");

    // The series: an empty entry, the error dialog answered No, the summary.
    const QList<Step> series{type(QString()), click(DialogButtons::no), click(DialogButtons::ok)};
    const QStringList seriesTitles{inputTitle, errorTitle, summaryTitle};
    QTest::newRow("Alt+F4 on the main window during the input box") << "New_game" << series << 0 << seriesTitles << true;
    QTest::newRow("Alt+F4 on the main window during the error dialog") << "New_game" << series << 1 << seriesTitles << true;
    QTest::newRow("Alt+F4 on the main window during the summary") << "New_game" << series << 2 << seriesTitles << true;
    // F4: the time played, after which Exit itself unloads the window.
    QTest::newRow("Alt+F4 on the main window during the time played")
        << "Exit" << QList<Step>{click(DialogButtons::ok)} << 0 << QStringList{AppInfo::title()} << false;
}

void TestReliability::closingTheMainWindowWhileADialogIsOpenLeavesItLoaded()
{
    QFETCH(QString, menuItem);
    QFETCH(QList<Step>, steps);
    QFETCH(int, closedDuring);
    QFETCH(QStringList, titles);
    QFETCH(bool, loadedAfterwards);

    QVERIFY(startAndHandOver());
    QPointer<Form1> main = form1;

    bool closed = false;
    bool loadedWhileTheBoxWasOpen = false;
    steps[closedDuring] = beforeAnswering(steps[closedDuring], [&](QWidget *) {
        closed = true;
        main->close(); // what the window manager's close button and Alt+F4 come to
        // Whatever the close left to be deleted goes now, while the box is still open.
        processDeferredDeletes();
        loadedWhileTheBoxWasOpen = main && runtime->loaded<Form1>() == main.data();
    });
    DialogDriver driver(main);
    driver.play(steps);
    QAction *action = main->findChild<QAction *>(menuItem);
    QVERIFY(action);
    action->trigger();

    QVERIFY(closed);
    // A window blocked by a modal box takes no input, its close included: the handler that opened
    // the box still runs inside it and goes on with the window once the box is answered.
    QVERIFY(loadedWhileTheBoxWasOpen);
    QCOMPARE(titlesOf(driver.seen), titles);
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(driver.remaining(), 0);
    processDeferredDeletes();
    QCOMPARE(!main.isNull(), loadedAfterwards);
    QCOMPARE(runtime->loaded<Form1>() != nullptr, loadedAfterwards);
    if (loadedAfterwards)
        QVERIFY(main->isVisible());
}

void TestReliability::closingTheMainWindowAsTheInputBoxClosesLeavesItLoaded()
{
    QVERIFY(startAndHandOver());
    QPointer<Form1> main = form1;

    // The player confirms the input box empty and presses Alt+F4 on the main window at once: the
    // close reaches the program in the same turn of the box's event loop as the Enter, after the
    // box has gone but before the series goes on. The error dialog then gets No, the summary OK.
    bool loadedAfterTheClose = false;
    const Step confirmAndClose = answerBy([&](QWidget *box) {
        QVERIFY(qobject_cast<QInputDialog *>(box));
        static_cast<QDialog *>(box)->accept();
        main->close();
        loadedAfterTheClose = main && runtime->loaded<Form1>() == main.data();
    });
    DialogDriver driver(main);
    driver.play({confirmAndClose, click(DialogButtons::no), click(DialogButtons::ok)});
    main->findChild<QAction *>(QStringLiteral("New_game"))->trigger();

    QCOMPARE(titlesOf(driver.seen), QStringList({inputTitle, errorTitle, summaryTitle}));
    QCOMPARE(driver.unexpected, QStringList());
    QVERIFY(loadedAfterTheClose);
    processDeferredDeletes();
    QVERIFY(main);
    QCOMPARE(runtime->loaded<Form1>(), main.data());
}

void TestReliability::closingTheAboutWindowWhileItsGreetingIsOpenLeavesItLoaded()
{
    QPointer<Form2> about = runtime->show<Form2>();
    QVERIFY(about);

    bool loadedWhileTheBoxWasOpen = false;
    DialogDriver driver(about);
    driver.play({beforeAnswering(click(DialogButtons::ok), [&](QWidget *) {
        about->close();
        processDeferredDeletes();
        loadedWhileTheBoxWasOpen = about && runtime->loaded<Form2>() == about.data();
    })});
    QTest::mouseClick(::control<QLabel>(about.data(), "lblVersion"), Qt::LeftButton);

    QCOMPARE(titlesOf(driver.seen), QStringList({"Секретная кнопка:"}));
    QCOMPARE(driver.unexpected, QStringList());
    QVERIFY(loadedWhileTheBoxWasOpen);
    processDeferredDeletes();
    QVERIFY(about);
    QCOMPARE(runtime->loaded<Form2>(), about.data());
}

void TestReliability::closingTheMainWindowWithNoDialogOpenStillUnloadsIt()
{
    QVERIFY(startAndHandOver());
    QPointer<Form1> main = form1;
    DialogDriver driver(main);
    driver.play({});

    QVERIFY(main->close());
    QCOMPARE(runtime->loaded<Form1>(), nullptr);
    processDeferredDeletes();
    QVERIFY(main.isNull());
    QCOMPARE(driver.seen, QStringList());
    QCOMPARE(driver.unexpected, QStringList());
}

QTEST_MAIN(TestReliability)
#include "tst_reliability.moc"
