// SPDX-License-Identifier: MIT
// A nested event loop (what every modal box runs) while an object deleted later at the outer
// loop's level is still waiting: that deletion cannot be delivered inside the nested loop and is
// posted again, over and over. The event dispatcher must still suspend and wait for the next event
// (a timer here), not spin on the waiting deletion: spinning never gives the browser (or node) a
// turn, so no timer fires, nothing is drawn, and the nested loop never ends. QtCore alone.
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

class TestNestedLoop : public QObject
{
    Q_OBJECT

private slots:
    void nestedLoopEndsOnTimer_data();
    void nestedLoopEndsOnTimer();
};

void TestNestedLoop::nestedLoopEndsOnTimer_data()
{
    QTest::addColumn<int>("deferredDeletes");
    QTest::addColumn<int>("nestedLoops");
    // Without a waiting deletion the dispatcher waits either way; with one it must too; and
    // again for each of several boxes one after another, as a series of boxes runs them.
    QTest::newRow("nothing waiting") << 0 << 1;
    QTest::newRow("one deletion waiting") << 1 << 1;
    QTest::newRow("two deletions, three boxes in turn") << 2 << 3;
}

void TestNestedLoop::nestedLoopEndsOnTimer()
{
    QFETCH(int, deferredDeletes);
    QFETCH(int, nestedLoops);

    QEventLoop outer;
    int nestedEnded = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(5);
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    QList<QPointer<QObject>> doomed;
    // Runs inside the outer loop, as a menu command's handler does.
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < deferredDeletes; ++i) {
            doomed << new QObject;
            doomed.last()->deleteLater();
        }
        ticker.start();
        for (int i = 0; i < nestedLoops; ++i) {
            QEventLoop nested;
            QTimer::singleShot(30, &nested, &QEventLoop::quit);
            nested.exec();
            ++nestedEnded;
        }
        ticker.stop();
        outer.quit();
    });
    // A stop for the outer loop alone: a spinning dispatcher never lets it fire either.
    QTimer::singleShot(20000, &outer, &QEventLoop::quit);
    outer.exec();

    QCOMPARE(nestedEnded, nestedLoops);
    // Timers kept firing while the nested loops waited.
    QVERIFY2(ticks >= 3, qPrintable(QStringLiteral("%1 ticks").arg(ticks)));
}

QTEST_GUILESS_MAIN(TestNestedLoop)
#include "tst_nestedloop.moc"
