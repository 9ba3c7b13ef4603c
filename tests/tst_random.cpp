// SPDX-License-Identifier: MIT
#include "services/randomgenerator.h"

#include <QSet>
#include <QTest>

#include <cmath>

class TestRandom : public QObject
{
    Q_OBJECT

private slots:
    void valuesLieInTheUnitInterval();
    void valuesCarry24Bits();
    void reseedsAtTheSameClockReadingStillDiffer();
    void reseedMixesTheClockReading();
    void reseedDoesNotResetTheState();
};

void TestRandom::valuesLieInTheUnitInterval()
{
    ClockSeededRandom random;
    double sum = 0;
    constexpr int count = 100000;
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0)
            random.reseed();
        const float u = random.next();
        QVERIFY2(u >= 0.0f && u < 1.0f, qPrintable(QString::number(u, 'g', 9)));
        sum += u;
    }
    // A uniform mean over 10^5 values lies within 0.5 +/- 0.005 (more than five standard deviations).
    QVERIFY(std::abs(sum / count - 0.5) < 0.005);
}

void TestRandom::valuesCarry24Bits()
{
    ClockSeededRandom random([] { return std::uint64_t(1); });
    bool lowBitSeen = false;
    for (int i = 0; i < 1000; ++i) {
        const double scaled = double(random.next()) * (1 << 24);
        QCOMPARE(scaled, std::floor(scaled)); // exactly k / 2^24
        lowBitSeen = lowBitSeen || (std::uint32_t(scaled) & 1u);
    }
    QVERIFY(lowBitSeen);
}

void TestRandom::reseedsAtTheSameClockReadingStillDiffer()
{
    ClockSeededRandom random([] { return std::uint64_t(123456789); });
    QSet<float> seen;
    for (int i = 0; i < 50; ++i) {
        random.reseed();
        seen.insert(random.next());
    }
    QCOMPARE(seen.size(), 50);
}

void TestRandom::reseedMixesTheClockReading()
{
    std::uint64_t reading = 1000;
    ClockSeededRandom a([&reading] { return reading; });
    ClockSeededRandom b([&reading] { return reading; });
    a.reseed();
    reading = 1001; // one tick later
    b.reseed();
    QVERIFY(a.next() != b.next());
}

void TestRandom::reseedDoesNotResetTheState()
{
    // Two generators at the same reading that have drawn different numbers of values stay apart
    // after a reseed: the reading is mixed into the state, not put in its place.
    ClockSeededRandom a([] { return std::uint64_t(42); });
    ClockSeededRandom b([] { return std::uint64_t(42); });
    a.next();
    a.reseed();
    b.reseed();
    QVERIFY(a.next() != b.next());
}

QTEST_APPLESS_MAIN(TestRandom)
#include "tst_random.moc"
