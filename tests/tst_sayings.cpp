// SPDX-License-Identifier: MIT
#include "core/sayings.h"
#include "fakes.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

// Checks the numbered table of one-line texts and the function that puts a randomly drawn one into
// Label7. The table tests cover length, intended repeats and Latin letters inside Cyrillic words;
// the draw test feeds one scripted random value and compares the logged result with the expected
// row. Each function ending in _data fills the cases for the test of the same name, which Qt Test
// then runs once per case.
class TestSayings : public QObject
{
    Q_OBJECT

private slots:
    void everyRowIsOneLineOfFittingLength();
    void repeatedRowsRepeatTheirOriginals_data();
    void repeatedRowsRepeatTheirOriginals();
    void allOtherRowsDiffer();
    void lookAlikeLatinLettersStay_data();
    void lookAlikeLatinLettersStay();
    void drawPicksTheRowOfItsOwnValue_data();
    void drawPicksTheRowOfItsOwnValue();
};

void TestSayings::everyRowIsOneLineOfFittingLength()
{
    // Rows count from 1, so rowCount is itself a valid row number.
    for (int n = 1; n <= Sayings::rowCount; ++n) {
        const QString text = Sayings::row(n);
        QVERIFY2(text.size() >= 22 && text.size() <= 82, qPrintable(QStringLiteral("row %1: %2").arg(n).arg(text)));
        QVERIFY2(!text.contains(u'\n') && !text.contains(u'\r'), qPrintable(QString::number(n)));
        QCOMPARE(text.trimmed(), text);
    }
}

void TestSayings::repeatedRowsRepeatTheirOriginals_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("original");
    // Each pair is the repeat, then its original. The first numbers must stay the same nine as the
    // set in allOtherRowsDiffer(), or a repeat would be reported there as an error.
    const QList<QPair<int, int>> repeats = {{67, 40}, {106, 72}, {107, 74}, {108, 76}, {109, 83},
                                            {110, 88}, {111, 92}, {113, 96}, {115, 98}};
    for (const auto &[row, original] : repeats)
        QTest::addRow("row %d repeats row %d", row, original) << row << original;
}

void TestSayings::repeatedRowsRepeatTheirOriginals()
{
    QFETCH(int, row);
    QFETCH(int, original);
    QCOMPARE(Sayings::row(row), Sayings::row(original));
}

void TestSayings::allOtherRowsDiffer()
{
    const QSet<int> repeats = {67, 106, 107, 108, 109, 110, 111, 113, 115};
    QSet<QString> seen;
    for (int n = 1; n <= Sayings::rowCount; ++n) {
        if (repeats.contains(n))
            continue;
        QVERIFY2(!seen.contains(Sayings::row(n)), qPrintable(QStringLiteral("row %1 repeats an earlier row").arg(n)));
        seen.insert(Sayings::row(n));
    }
    // With 125 rows and nine repeats, 116 different texts remain.
    QCOMPARE(seen.size(), Sayings::rowCount - int(repeats.size()));
    // Rows 31 and 62 differ only by one word.
    QCOMPARE(QString(Sayings::row(62)).remove(QStringLiteral("это ")), Sayings::row(31));
}

void TestSayings::lookAlikeLatinLettersStay_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("latinLetters");
    QTest::newRow("row 40: H at the start, y in the last word") << 40 << "Hy";
    // Order and number both matter: this expects one E, then three p.
    QTest::newRow("row 48: E and p") << 48 << "Eppp";
    QTest::newRow("row 49: c and p, y") << 49 << "cpy";
    QTest::newRow("row 60: y") << 60 << "y";
    QTest::newRow("row 66: p") << 66 << "p";
    QTest::newRow("row 69: y and p") << 69 << "yypy";
}

void TestSayings::lookAlikeLatinLettersStay()
{
    QFETCH(int, row);
    QFETCH(QString, latinLetters);
    // The Latin letters inside words that are otherwise Cyrillic, in order; whole Latin words
    // (Microsoft, format) are left out.
    QString found;
    // Without the Unicode option \W would match Cyrillic letters too, cutting mixed words down to
    // their Latin pieces, which the next check would then drop.
    for (const QString &word : Sayings::row(row).split(QRegularExpression(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption), Qt::SkipEmptyParts)) {
        if (!std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; }))
            continue;
        for (const QChar c : word) {
            if (c.script() == QChar::Script_Latin)
                found += c;
        }
    }
    QCOMPARE(found, latinLetters);
}

void TestSayings::drawPicksTheRowOfItsOwnValue_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("row");
    QTest::newRow("u = 0 draws the first row") << 0.0f << 1;
    // This is 1 - 2^-24; times 125 it gives about 124.99999, cut to 124, and counting from 1 makes
    // that row 125.
    QTest::newRow("the largest u below 1 draws the last row") << 0x1.fffffep-1f << 125;
    QTest::newRow("rows past 100 are drawn too") << 0.9f << 113;
    // Aiming at the middle of the row's range, 66.5 rather than 66, keeps rounding in the division
    // from reaching a neighbouring row.
    QTest::newRow("a repeated row is drawn as a row of its own") << 66.5f / 125 << 67;
    // 0.088 (1476395 / 2^24) times 125 is 10.99999994 in double precision, 11.0 in single.
    QTest::newRow("the row is drawn in double precision") << 1476395 * 0x1.0p-24f << 11;
}

void TestSayings::drawPicksTheRowOfItsOwnValue()
{
    QFETCH(float, value);
    QFETCH(int, row);
    // Display and random generator write to one log, so the comparison also proves that the reseed
    // comes before the label is set.
    EventLog log;
    RecordingDisplay display(log);
    ScriptedRandom random(&log);
    random.values << value;
    drawSaying(display, random);
    QCOMPARE(log.entries, (QStringList{QStringLiteral("reseed"), QStringLiteral("Label7=") + Sayings::row(row)}));
    // The draw itself leaves no log entry here, so the count shows that exactly one value was
    // used.
    QCOMPARE(random.taken, 1);
}

QTEST_APPLESS_MAIN(TestSayings)
#include "tst_sayings.moc"
