// SPDX-License-Identifier: MIT
#include "core/guessingseries.h"
#include "core/sayings.h"
#include "fakes.h"

#include <QLocale>
#include <QTest>

namespace {

// Plays whole series of the guessing game against scripted dialogs and random values, and compares
// the log that the fakes write with the exact sequence expected. The helpers build that sequence
// from blocks: a wrong guess, a right guess, a lost game, the closing summary. A data row holds
// the typed entries, the dialog answers, the random values in the order they are drawn and the
// expected log; one test body plays the row and checks that the script is used up. Two more tests
// run one series object twice and show a fraction under another locale.
const QString ask = QStringLiteral("input(Введите число от 1 до 100:|Игра 'Брамбуля')");
const QString errorBox = QStringLiteral("box(Неправильно введены данные, продолжить игру?|68|Ошибка:)");
const QString winBox = QStringLiteral("box(Поздравляем!!! Вы угадали число, хотите еще поиграть?|68|Запрос к игроку:)");
const QString lossBox = QStringLiteral("box(Попытки к сожалению закончились. Хотите сыграть еще раз?|68|В следующий раз получится...)");
// The order Label5, Label2, Label1 counts, because the logs are compared entry by entry. Nothing
// after the equals sign means the field was emptied.
const QStringList cleared = {QStringLiteral("Label5="), QStringLiteral("Label2="), QStringLiteral("Label1=")};
const QString seriesStart = QStringLiteral("Text1=0");
// Stands at the start of each game and once more in right() before the saying, so a won game logs
// it twice and a lost game once.
const QString gameStart = QStringLiteral("reseed");

QString summary(int wins)
{
    return QStringLiteral("box(Вы угадали число %1 раз(а)|0|До встречи...)").arg(wins);
}

// A random value that draws the secret number s (1..100) or the saying row r (1..125).
float secretValue(int s) { return (s - 0.5f) / 100.0f; }
// Both helpers aim at the middle of a number's step, away from rounding at its edges: row 7 gives
// 6.5 / 125 = 0.052, and 0.052 * 125 = 6.5 falls in the seventh step.
float sayingValue(int r) { return (r - 0.5f) / 125.0f; }

// A wrong guess: the guess, its hint, the attempt count.
QStringList wrong(const QString &shown, const QString &hint, int attempt)
{
    // The caller numbers the attempts, starting from 1 again in each game.
    return {ask, QStringLiteral("Label5=") + shown, QStringLiteral("Label1=") + hint,
            QStringLiteral("Label2=%1").arg(attempt)};
}

// A right guess: the guess, "Меньше", the raised count, the saying, the cleared fields, the question.
QStringList right(const QString &shown, int wins, int sayingRow)
{
    // The hint is "Меньше" here too, as for a guess that is too high, and no attempt count is
    // logged. wins counts the whole series, this game included.
    return QStringList{ask, QStringLiteral("Label5=") + shown, QStringLiteral("Label1=Меньше"),
                       QStringLiteral("Text1=%1").arg(wins), QStringLiteral("reseed"),
                       QStringLiteral("Label7=") + Sayings::row(sayingRow)}
        + cleared + QStringList{winBox};
}

// The guesses run from secret - 1 down to secret - 7, for 60 from 59 to 53, so each hint is
// "Больше". The secret must be at least 8, or the last guesses leave the valid range.
QStringList lossAfterSevenBelow(int secret)
{
    QStringList log;
    for (int attempt = 1; attempt <= 7; ++attempt)
        log += wrong(QString::number(secret - attempt), QStringLiteral("Больше"), attempt);
    // The fields are cleared after the question here, while right() has them cleared before it.
    return log + QStringList{lossBox} + cleared;
}

// The typed half of lossAfterSevenBelow(): both need the same secret, and the row's secretValue()
// must draw it.
QStringList sevenBelow(int secret)
{
    QStringList typed;
    for (int attempt = 1; attempt <= 7; ++attempt)
        typed << QString::number(secret - attempt);
    return typed;
}

} // namespace

class TestGuessingSeries : public QObject
{
    Q_OBJECT

private slots:
    // The default locale is process-wide, so it is set back before each test and data row;
    // fractionalGuessShowsTheLocaleSeparator() changes it.
    void init() { QLocale::setDefault(QLocale::c()); }

    void playsAsScripted_data();
    void playsAsScripted();
    void newSeriesRestartsTheWinCount();
    void fractionalGuessShowsTheLocaleSeparator();
};

void TestGuessingSeries::playsAsScripted_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<QStringList>("expected");
    using namespace MsgBox;

    QTest::newRow("a win at the first guess never writes Label2")
        << QStringList{"50"} << QList<int>{No} << QList<float>{secretValue(50), sayingValue(1)}
        << QStringList{seriesStart, gameStart} + right("50", 1, 1) + QStringList{summary(1)};

    // One random value is enough, since a lost game draws no saying.
    QTest::newRow("seven wrong guesses lose, the fields cleared only after the loss dialog")
        << sevenBelow(60) << QList<int>{No} << QList<float>{secretValue(60)}
        << QStringList{seriesStart, gameStart} + lossAfterSevenBelow(60) + QStringList{summary(0)};

    QTest::newRow("a right guess at the seventh valid try wins")
        << QStringList{"1", "2", "3", "99", "98", "97", "42"} << QList<int>{No}
        << QList<float>{secretValue(42), sayingValue(125)}
        << QStringList{seriesStart, gameStart} + wrong("1", "Больше", 1) + wrong("2", "Больше", 2)
               + wrong("3", "Больше", 3) + wrong("99", "Меньше", 4) + wrong("98", "Меньше", 5)
               + wrong("97", "Меньше", 6) + right("42", 1, 125) + QStringList{summary(1)};

    QTest::newRow("an invalid entry answered Yes asks again in the same game")
        << QStringList{"30", "abc", "50"} << QList<int>{Yes, No} << QList<float>{secretValue(50), sayingValue(7)}
        << QStringList{seriesStart, gameStart} + wrong("30", "Больше", 1) + QStringList{ask, errorBox}
               + right("50", 1, 7) + QStringList{summary(1)};

    // One No ends the whole series: no question about another game follows, only the summary.
    QTest::newRow("an invalid entry answered No clears the fields and ends the series")
        << QStringList{"30", "0"} << QList<int>{No} << QList<float>{secretValue(50)}
        << QStringList{seriesStart, gameStart} + wrong("30", "Больше", 1) + QStringList{ask, errorBox} + cleared
               + QStringList{summary(0)};

    QTest::newRow("any answer but No to the error dialog asks again")
        << QStringList{"", "50"} << QList<int>{Ok, No} << QList<float>{secretValue(50), sayingValue(2)}
        << QStringList{seriesStart, gameStart, ask, errorBox} + right("50", 1, 2) + QStringList{summary(1)};

    QTest::newRow("cancel gives the error dialog")
        << QStringList{QString()} << QList<int>{No} << QList<float>{secretValue(50)}
        << QStringList{seriesStart, gameStart, ask, errorBox} + cleared + QStringList{summary(0)};

    // 1e999 is beyond the largest double, about 1.8e308. The three Yes answer the error dialogs,
    // the No answers the question after the win.
    QTest::newRow("100 is valid, 100.5, negatives and overflow are not")
        << QStringList{"100.5", "-5", "1e999", "100"} << QList<int>{Yes, Yes, Yes, No}
        << QList<float>{secretValue(100), sayingValue(3)}
        << QStringList{seriesStart, gameStart, ask, errorBox, ask, errorBox, ask, errorBox} + right("100", 1, 3)
               + QStringList{summary(1)};

    // 50.5 must not be cut to 50, which would win at once. 0.5 is accepted although the prompt
    // asks for 1 to 100, while the plain 0 of an earlier row is refused.
    QTest::newRow("fractional guesses count as attempts, 0.5 is always below")
        << QStringList{"50.5", "0.5", "50"} << QList<int>{No} << QList<float>{secretValue(50), sayingValue(4)}
        << QStringList{seriesStart, gameStart} + wrong("50.5", "Меньше", 1) + wrong("0.5", "Больше", 2)
               + right("50", 1, 4) + QStringList{summary(1)};

    // Reading stops at the comma, so "50,5" wins as 50, and the leading blank of " 7" is gone from
    // Label5.
    QTest::newRow("50,5 reads as 50 and a blank then 7 as 7")
        << QStringList{" 7", "50,5"} << QList<int>{No} << QList<float>{secretValue(50), sayingValue(5)}
        << QStringList{seriesStart, gameStart} + wrong("7", "Больше", 1) + right("50", 1, 5)
               + QStringList{summary(1)};

    // The values are drawn as secret 10, saying 11, secret 90, secret 20, saying 12. The loss
    // between them leaves the count alone, so the second win logs Text1=2.
    QTest::newRow("several games: two wins and a loss report 2")
        << QStringList{"10"} + sevenBelow(90) + QStringList{"20"} << QList<int>{Yes, Yes, No}
        << QList<float>{secretValue(10), sayingValue(11), secretValue(90), secretValue(20), sayingValue(12)}
        << QStringList{seriesStart, gameStart} + right("10", 1, 11) + QStringList{gameStart}
               + lossAfterSevenBelow(90) + QStringList{gameStart} + right("20", 2, 12) + QStringList{summary(2)};

    QTest::newRow("any answer but Yes after a win ends the series")
        << QStringList{"50"} << QList<int>{Ok} << QList<float>{secretValue(50), sayingValue(9)}
        << QStringList{seriesStart, gameStart} + right("50", 1, 9) + QStringList{summary(1)};

    QTest::newRow("Yes after a loss starts the next game")
        << sevenBelow(60) + QStringList{"0"} << QList<int>{Yes, No} << QList<float>{secretValue(60), secretValue(1)}
        << QStringList{seriesStart, gameStart} + lossAfterSevenBelow(60) + QStringList{gameStart, ask, errorBox}
               + cleared + QStringList{summary(0)};

    // 0.13 (2181038 / 2^24) times 100 is 12.9999995 in double precision, but rounds to 13.0 in
    // single precision: the secret number is 13, not 14.
    QTest::newRow("the secret number is drawn in double precision")
        << QStringList{"14", "13"} << QList<int>{No} << QList<float>{2181038 * 0x1.0p-24f, sayingValue(6)}
        << QStringList{seriesStart, gameStart} + wrong("14", "Меньше", 1) + right("13", 1, 6)
               + QStringList{summary(1)};

    // The largest value is 1 - 2^-24; times 100 it is about 99.999994, still in the hundredth
    // step. 0 lies in the first.
    QTest::newRow("u = 0 draws 1, the largest u below 1 draws 100")
        << QStringList{"1", "100"} << QList<int>{Yes, No}
        << QList<float>{0.0f, sayingValue(1), 0x1.fffffep-1f, sayingValue(1)}
        << QStringList{seriesStart, gameStart} + right("1", 1, 1) + QStringList{gameStart} + right("100", 2, 1)
               + QStringList{summary(2)};
}

void TestGuessingSeries::playsAsScripted()
{
    QFETCH(QStringList, typed);
    QFETCH(QList<int>, answers);
    QFETCH(QList<float>, values);
    QFETCH(QStringList, expected);

    // Declared before the fakes that write to it, so it outlives them.
    EventLog log;
    ScriptedDialogs dialogs(log);
    // Given the log here, so that the reseeding takes its place among the other entries.
    ScriptedRandom random(&log);
    RecordingDisplay display(log);
    const QString initialSaying = QStringLiteral("старый прикол");
    display.Label7 = initialSaying;
    dialogs.typed.append(typed);
    dialogs.answers.append(answers);
    random.values.append(values);

    GuessingSeries(display, dialogs, random).run();

    // Comes first because a failed check leaves the function, and a wrong log tells more than a
    // script with entries left over.
    QCOMPARE(log.entries, expected);
    QVERIFY2(!dialogs.ranOut, "the series asked for more than the script holds");
    QVERIFY(dialogs.typed.isEmpty());
    QVERIFY(dialogs.answers.isEmpty());
    QVERIFY(random.values.isEmpty());
    QVERIFY(display.Label5.isEmpty() && display.Label1.isEmpty() && display.Label2.isEmpty());
    // Without a win no saying is drawn, so the one set before the run must still be there.
    if (!expected.join(u'\n').contains(QStringLiteral("Label7=")))
        QCOMPARE(display.Label7, initialSaying);
}

void TestGuessingSeries::newSeriesRestartsTheWinCount()
{
    EventLog log;
    ScriptedDialogs dialogs(log);
    ScriptedRandom random;
    RecordingDisplay display(log);
    // The same object runs twice. The script is filled anew before each run, so the second run can
    // only get its zero count by resetting it.
    GuessingSeries series(display, dialogs, random);

    dialogs.typed << "50";
    dialogs.answers << MsgBox::No;
    random.values << secretValue(50) << sayingValue(1);
    series.run();
    QCOMPARE(display.Text1, QStringLiteral("1"));
    const QString saying = display.Label7;

    // Emptied so that first() and last() below speak of the second run alone.
    log.entries.clear();
    dialogs.typed << "0";
    dialogs.answers << MsgBox::No;
    random.values << secretValue(50);
    series.run();
    QCOMPARE(log.entries.first(), QStringLiteral("Text1=0"));
    QCOMPARE(log.entries.last(), summary(0));
    QCOMPARE(display.Label7, saying); // the last saying stays across series
}

void TestGuessingSeries::fractionalGuessShowsTheLocaleSeparator()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EventLog log;
    ScriptedDialogs dialogs(log);
    ScriptedRandom random;
    RecordingDisplay display(log);
    // The guess is typed with a point even under the Russian locale; only the text shown in Label5
    // takes the comma. The invalid 0 answered No then ends the series.
    dialogs.typed << "50.5" << "0";
    dialogs.answers << MsgBox::No;
    random.values << secretValue(50);
    GuessingSeries(display, dialogs, random).run();
    QVERIFY2(log.entries.contains(QStringLiteral("Label5=50,5")), qPrintable(log.entries.join(u'\n')));
}

QTEST_APPLESS_MAIN(TestGuessingSeries)
#include "tst_guessingseries.moc"
