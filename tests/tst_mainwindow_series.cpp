// SPDX-License-Identifier: MIT
// The guessing series on the main window with the real dialogs, and leaving the window.
#include "mainwindowfixture.h"

#include "core/sayings.h"
#include "generated/appinfo.h"
#include "windows/form5.h"

#include <QMessageBox>
#include <QSignalSpy>

// Plays whole guessing series through the real dialogs, then leaves the main window by F4 and by
// closing it. A test queues the random or clock values the program will read, gives the
// DialogDriver its steps and presses a key; the dialogs run one after another within that key
// press. The driver notes what the window shows at each dialog, so the expected lists hold one
// entry per dialog, in order of appearance.
class TestMainWindowSeries : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { start(); }
    void cleanup() { stop(); }

    void seriesPlaysThroughTheWindow_data();
    void seriesPlaysThroughTheWindow();
    void exitReportsThePlayTimeAndUnloads_data();
    void exitReportsThePlayTimeAndUnloads();
    void closingTheWindowUnloadsWithoutSummary();
};

void TestMainWindowSeries::seriesPlaysThroughTheWindow_data()
{
    // Values are used in the order drawn: first the secret number, then, after a win, the number
    // that picks the saying.
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("sayings");
    QTest::addColumn<QString>("wins");

    const QString saying = Sayings::row(93);
    // With the secret 42, the guess 50 is too high, so the second input shows Меньше and a count
    // of 1; 42 then wins. The saying appears with the win box: the two inputs still see the design
    // text, the win box and the summary see row 93.
    QTest::newRow("a win shows a saying, then the summary")
        << QList<float>{secretValue(42), sayingValue(93)}
        << QList<Step>{type("50"), type("42"), click(DialogButtons::no), click(DialogButtons::ok)}
        << QStringList{inputSeen(), inputSeen("50", "Меньше", "1"), boxSeen(winTitle, winText, "Да,Нет"), summarySeen(1)}
        << QStringList{label7Design, label7Design, saying, saying} << QStringLiteral("1");

    QList<Step> sevenWrong;
    // The first input opens before any guess, so the list starts with an entry that has empty
    // labels.
    QStringList lossSeen{inputSeen()};
    for (int attempt = 1; attempt <= 7; ++attempt) {
        sevenWrong << type(QString::number(attempt));
        // The seventh guess brings the loss box and not another input. That makes 1 + 6 inputs,
        // the loss box and the summary: nine dialogs for nine steps.
        if (attempt < 7)
            lossSeen << inputSeen(QString::number(attempt), "Больше", QString::number(attempt));
    }
    lossSeen << boxSeen(lossTitle, lossText, "Да,Нет", "7", "Больше", "7") << summarySeen(0);
    // One random value is enough, because a loss draws no saying and Label7 keeps its design text
    // through all nine dialogs.
    QTest::newRow("a loss keeps 7 in Label2 while its dialog is up")
        << QList<float>{secretValue(100)} << (sevenWrong + QList<Step>{click(DialogButtons::no), click(DialogButtons::ok)})
        << lossSeen << QStringList(lossSeen.size(), label7Design) << QStringLiteral("0");

    // 80 is above 30 and counts as attempt 1. Neither abc nor 0 is a number from 1 to 100, so each
    // brings the error box and the count stays at 1. Yes goes on with the same series; No ends it
    // with no win.
    QTest::newRow("a bad entry keeps the last guess on show in the error dialog")
        << QList<float>{secretValue(30)}
        << QList<Step>{type("80"), type("abc"), click(DialogButtons::yes), type("0"), click(DialogButtons::no),
                       click(DialogButtons::ok)}
        << QStringList{inputSeen(), inputSeen("80", "Меньше", "1"), boxSeen(errorTitle, errorText, "Да,Нет", "80", "Меньше", "1"),
                       inputSeen("80", "Меньше", "1"), boxSeen(errorTitle, errorText, "Да,Нет", "80", "Меньше", "1"),
                       summarySeen(0)}
        << QStringList(6, label7Design) << QStringLiteral("0");
}

void TestMainWindowSeries::seriesPlaysThroughTheWindow()
{
    QFETCH(QList<float>, values);
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, sayings);
    QFETCH(QString, wins);
    QVERIFY(startAndHandOver());
    for (float value : values)
        random.values.enqueue(value);

    DialogDriver driver(form1);
    // The steps must be in place before F8, as keyClick does not return until the last dialog has
    // closed.
    driver.play(steps);
    QTest::keyClick(form1, Qt::Key_F8);

    QCOMPARE(driver.seen, expected);
    QCOMPARE(driver.sayingsSeen, sayings);
    QCOMPARE(driver.unexpected, QStringList());
    // A step left over would mean a dialog that never came.
    QCOMPARE(driver.remaining(), 0);
    QCOMPARE(form1->text1(), wins);
    // The saying outlives the dialogs: the label still shows what it did at the last one.
    QCOMPARE(labelText("Label7"), sayings.last());
    QVERIFY(runtime->isLoaded(form1));
    QVERIFY(form1->isVisible());
}

void TestMainWindowSeries::exitReportsThePlayTimeAndUnloads_data()
{
    QTest::addColumn<QString>("howClosed");
    QTest::newRow("ОК closes the summary") << "click";
    QTest::newRow("Esc closes the summary") << "escape";
    QTest::newRow("closing the summary's window") << "close";
}

void TestMainWindowSeries::exitReportsThePlayTimeAndUnloads()
{
    QFETCH(QString, howClosed);
    // Two readings, one for the start and one for the exit: 10:20:05 and 10:20:42. The difference
    // of 37 seconds is what the summary must report.
    clock.hours << 10 << 10;
    clock.minutes << 20 << 20;
    clock.seconds << 5 << 42;
    QVERIFY(startAndHandOver());
    QSignalSpy ended(runtime.get(), &Runtime::allUnloaded);

    // An information window open beside the main window stays.
    QTest::keyClick(form1, Qt::Key_F1);
    // Held in a QPointer, so that the later check can tell whether leaving the main window deleted
    // this one too.
    QPointer<Form5> rules = runtime->loaded<Form5>();
    QVERIFY(rules);
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));

    // Starts as an icon the summary must not have, so the comparison below fails if the step never
    // ran.
    QMessageBox::Icon icon = QMessageBox::Question;
    DialogDriver driver(form1);
    // The icon is read before the dialog is closed. The locals captured by reference stay valid,
    // since the step runs inside the key press below.
    driver.play({Step{QString(), QString(), [&](QWidget *dialog) {
                          icon = qobject_cast<QMessageBox *>(dialog)->icon();
                          if (howClosed == QLatin1String("click"))
                              QTest::mouseClick(DialogProbe::buttonWithText(dialog, DialogButtons::ok), Qt::LeftButton);
                          else if (howClosed == QLatin1String("escape"))
                              QTest::keyClick(dialog, Qt::Key_Escape);
                          else
                              dialog->close();
                      }}});
    QTest::keyClick(form1, Qt::Key_F4);

    QCOMPARE(driver.seen, (QStringList{boxSeen(AppInfo::title(), QStringLiteral("Вы играли в 'Брамбуля'  0 час., 0 мин., 37 сек. "),
                                               QStringLiteral("ОК"))}));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(driver.remaining(), 0);
    // The start and the exit each ask for hour, minute and second once, in this order; a further
    // reading would lengthen the list.
    QCOMPARE(clock.queries, (QStringList{"hour", "minute", "second", "hour", "minute", "second"}));
    QVERIFY(!runtime->loaded<Form1>());
    // Unloaded does not yet mean deleted. form1 can be used here only because this comes before
    // events are processed below.
    QVERIFY(!form1->isVisible());
    QVERIFY(rules);
    QVERIFY(runtime->isLoaded(rules));
    QVERIFY(rules->isVisible());
    // Events run before the count is taken, so a signal sent too early but delivered late would
    // still be caught.
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 0);

    // The last window closed ends the program.
    rules->close();
    QCoreApplication::processEvents();
    // Exactly one: the signal follows the last window to go, not each window.
    QCOMPARE(ended.count(), 1);
}

void TestMainWindowSeries::closingTheWindowUnloadsWithoutSummary()
{
    QVERIFY(startAndHandOver());
    QSignalSpy ended(runtime.get(), &Runtime::allUnloaded);
    DialogWatcher watcher;
    DialogDriver driver(form1); // dismisses anything that should not come
    driver.play({});

    // close() returns true only if the window accepted the event, so a refusal to close fails
    // here.
    QVERIFY(form1->close());

    QCOMPARE(watcher.shown, QStringList());
    QCOMPARE(driver.unexpected, QStringList());
    // The runtime lets go of the form at once. The signal and the deletion of the window are
    // checked only after events have been processed.
    QVERIFY(!runtime->loaded<Form1>());
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 1);
    QVERIFY(form1.isNull());
}

QTEST_MAIN(TestMainWindowSeries)
#include "tst_mainwindow_series.moc"
