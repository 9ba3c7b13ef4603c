// SPDX-License-Identifier: MIT
#include "core/playtime.h"
#include "fakes.h"

#include <QLocale>
#include <QTest>

class TestPlayTime : public QObject
{
    Q_OBJECT

private slots:
    void reportsTheTimePlayed_data();
    void reportsTheTimePlayed();
    void readsTheClockOncePerComponentInOrder();
};

namespace {

// Builds the expected sentence, including the two spaces before the hours and the one at the end,
// which the exact comparison requires.
QString report(int hours, int minutes, int seconds)
{
    return QStringLiteral("Вы играли в 'Брамбуля'  %1 час., %2 мин., %3 сек. ").arg(hours).arg(minutes).arg(seconds);
}

} // namespace

void TestPlayTime::reportsTheTimePlayed_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QList<int>>("now");
    QTest::addColumn<QString>("expected");

    // 3723 = 3600 + 2 * 60 + 3. The text is written out here, so that one row does not depend on
    // report().
    QTest::newRow("3723 seconds")
        << QStringList{"10", "0", "0"} << QList<int>{11, 2, 3} << "Вы играли в 'Брамбуля'  1 час., 2 мин., 3 сек. ";
    QTest::newRow("37 seconds show two zero counters") << QStringList{"9", "15", "10"} << QList<int>{9, 15, 47} << report(0, 0, 37);
    QTest::newRow("exactly a minute") << QStringList{"9", "15", "10"} << QList<int>{9, 16, 10} << report(0, 1, 0);
    QTest::newRow("exactly an hour") << QStringList{"9", "15", "10"} << QList<int>{10, 15, 10} << report(1, 0, 0);
    QTest::newRow("within the starting second") << QStringList{"23", "59", "59"} << QList<int>{23, 59, 59} << report(0, 0, 0);
    QTest::newRow("borrowing across components") << QStringList{"9", "59", "59"} << QList<int>{10, 0, 0} << report(0, 0, 1);
    // 30 seconds up to midnight and 105 after it make 135, or 2 min 15 s.
    QTest::newRow("a run across midnight") << QStringList{"23", "59", "30"} << QList<int>{0, 1, 45} << report(0, 2, 15);
    // The end reads one second earlier than the start, so the difference of -1 counts as 86400 - 1
    // = 86399 seconds.
    QTest::newRow("a run of almost a day across midnight") << QStringList{"12", "0", "1"} << QList<int>{12, 0, 0} << report(23, 59, 59);
}

void TestPlayTime::reportsTheTimePlayed()
{
    QFETCH(QStringList, start);
    QFETCH(QList<int>, now);
    QFETCH(QString, expected);
    // This default holds for the whole process, so it stays set for later rows and tests.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ScriptedClock clock;
    // The now column is ordered hour, minute, second, like the start strings.
    clock.hours << now[0];
    clock.minutes << now[1];
    clock.seconds << now[2];
    QCOMPARE(playTimeSummary(start[0], start[1], start[2], clock), expected);
}

// Only the order of the queries matters here, so no readings are queued and the returned text is
// ignored.
void TestPlayTime::readsTheClockOncePerComponentInOrder()
{
    ScriptedClock clock;
    playTimeSummary(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), clock);
    // Comparing the whole list catches a repeated or missing query as well as a changed order.
    QCOMPARE(clock.queries, (QStringList{"hour", "minute", "second"}));
}

QTEST_APPLESS_MAIN(TestPlayTime)
#include "tst_playtime.moc"
