// SPDX-License-Identifier: MIT
// The start time and the time played, read from a clock that turns while it is being read: each
// reading must take its hour, minute and second from one moment, or a start or an exit across the
// turn of a minute, an hour or a day is off by up to an hour (or a day).
#include "windowfixture.h"
#include "windows/form1.h"
#include "windows/form3.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

namespace {

QString report(int hours, int minutes, int seconds)
{
    return QStringLiteral("Вы играли в 'Брамбуля'  %1 час., %2 мин., %3 сек. ").arg(hours).arg(minutes).arg(seconds);
}

} // namespace

class TestClockReading : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void init() { start(); }
    void cleanup() { stop(); }
    void startAndExitTakeOneReadingEach_data();
    void startAndExitTakeOneReadingEach();
};

void TestClockReading::startAndExitTakeOneReadingEach_data()
{
    QTest::addColumn<QList<QTime>>("atStart"); // the moments the clock gives at start-up, reading by reading
    QTest::addColumn<QList<QTime>>("atExit");
    QTest::addColumn<QStringList>("startTime");
    QTest::addColumn<QString>("summary");

    // The clock turns between the first reading and the next. Read a component at a time, each
    // row's start would be recorded (or its exit taken) an hour, a minute or a day wrong: 10:00:00
    // for 10:59:59, 9:15:00 for 9:15:59, 23:00:00 for 23:59:59.
    const QTime lastMoment(10, 59, 59);
    QTest::newRow("start as the hour turns")
        << QList<QTime>{lastMoment, QTime(11, 0, 0), QTime(11, 0, 0)} << QList<QTime>{QTime(11, 30, 0)}
        << QStringList{"10", "59", "59"} << report(0, 30, 1);
    QTest::newRow("start as the minute turns, between minute and second")
        << QList<QTime>{QTime(9, 15, 59), QTime(9, 15, 59), QTime(9, 16, 0)} << QList<QTime>{QTime(9, 16, 10)}
        << QStringList{"9", "15", "59"} << report(0, 0, 11);
    QTest::newRow("exit as the hour turns")
        << QList<QTime>{QTime(10, 0, 0)} << QList<QTime>{lastMoment, QTime(11, 0, 0), QTime(11, 0, 0)}
        << QStringList{"10", "0", "0"} << report(0, 59, 59);
    QTest::newRow("exit as the minute turns, between minute and second")
        << QList<QTime>{QTime(9, 15, 10)} << QList<QTime>{QTime(9, 15, 59), QTime(9, 15, 59), QTime(9, 16, 0)}
        << QStringList{"9", "15", "10"} << report(0, 0, 49);
    QTest::newRow("exit as the day turns")
        << QList<QTime>{QTime(23, 59, 30)} << QList<QTime>{QTime(23, 59, 59), QTime(0, 0, 0), QTime(0, 0, 0)}
        << QStringList{"23", "59", "30"} << report(0, 0, 29);
}

void TestClockReading::startAndExitTakeOneReadingEach()
{
    QFETCH(QList<QTime>, atStart);
    QFETCH(QList<QTime>, atExit);
    QFETCH(QStringList, startTime);
    QFETCH(QString, summary);

    clock.setReadings(atStart);
    Form1 *form1 = runtime->load<Form1>();
    const QStringList held{control<QLineEdit>(form1, "Text2")->text(), control<QLineEdit>(form1, "Text3")->text(),
                           control<QLineEdit>(form1, "Text4")->text()};
    QCOMPARE(held, startTime);
    QCOMPARE(clock.readings, 1);

    control<QAbstractButton>(runtime->loaded<Form3>(), "Command1")->click();
    processDeferredDeletes();
    QVERIFY(form1->isVisible());

    // Only what the exit shows counts; the splash window's animation reseeds as it runs.
    log.entries.clear();
    clock.setReadings(atExit);
    clock.readings = 0;
    control<QAction>(form1, "Exit")->trigger();
    QCOMPARE(log.entries, QStringList{QStringLiteral("box(%1|0|<none>)").arg(summary)});
    QCOMPARE(clock.readings, 1);
    QVERIFY(!runtime->loaded<Form1>());
}

QTEST_MAIN(TestClockReading)
#include "tst_clockreading.moc"
