// SPDX-License-Identifier: MIT
// libFuzzer target: whole guessing series, with the typed answers, the dialog answers and the
// random values all taken from the fuzz input. One object plays the dialogs, the random generator
// and the main window's fields, so it sees every step in order and checks, as the series goes,
// what a player must always see:
//   - every dialog is one of the series' own (text, style and title);
//   - a game takes at most 7 valid wrong guesses, and the loss dialog comes exactly at the 7th;
//   - Label5, Label1 and Label2 are empty when a game has ended: at the win dialog, at the next
//     game's start and at the summary;
//   - the win count in Text1 starts at "0" and only grows, one win at a time, and the summary
//     reports it;
//   - a win puts the saying drawn from the next random value into Label7;
//   - the series ends: once the input is used up, the player cancels and answers No, and the
//     summary must follow within a few dialogs.

#include "core/guessingseries.h"
#include "core/sayings.h"
#include "seriestexts.h"
#include "services/conversions.h"

#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace {

using namespace SeriesTexts;

const QString firstSaying = QStringLiteral("Если вы угадаете число, то увидите прикол. Если снова угадаете, увидите новый прикол и т.д.");

// After the input is used up: an empty answer, the error dialog, the summary.
constexpr int dialogsAfterInputEnds = 3;
// A bound for a series that never ends although the input lasts (each dialog takes a byte at least).
constexpr int dialogsAtMost = 100000;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "series fault: %s\n", what);
        std::abort();
    }
}

int wholeDraw(float u, int range)
{
    return int(std::floor(double(u) * range)) + 1;
}

class FuzzedPlayer final : public Dialogs, public RandomSource, public MainDisplay
{
public:
    explicit FuzzedPlayer(FuzzedDataProvider &input)
        : in(input)
    {
    }

    void playSeries()
    {
        state = State::SeriesStart;
        wins = 0;
        GuessingSeries(*this, *this, *this).run();
        check(state == State::Ended, "the series returns only after its summary");
    }

    bool inputLeft() const { return in.remaining_bytes() > 0; }

    // Dialogs
    QString inputBox(const QString &prompt, const QString &title) override
    {
        countDialog();
        check(prompt == inputPrompt && title == inputTitle, "the input box has the series' prompt and title");
        check(state == State::Asking, "the input box opens only within a game");
        check(wrongGuesses < GuessingSeries::maxAttempts, "no guess is asked for after the 7th wrong one");
        if (freshGame)
            checkFieldsEmpty("the guess fields are empty when a game starts");
        freshGame = false;

        const QString typed = inputLeft() ? answerText() : QString();
        const double guess = leadingNumber(typed);
        lastGuessText = numberToText(guess);
        const bool valid = guess > 0 && guess <= 100;
        if (!valid) {
            state = State::Invalid;
        } else if (guess == secret) {
            state = State::Won;
            ++wins;
        } else {
            ++wrongGuesses;
            state = wrongGuesses == GuessingSeries::maxAttempts ? State::Lost : State::Asking;
        }
        return typed;
    }

    int messageBox(const QString &text, int style, const std::optional<QString> &title) override
    {
        countDialog();
        check(title.has_value(), "every dialog of the series has a title of its own");
        if (text == errorText) {
            check(style == MsgBox::YesNoInformation && *title == errorTitle, "the error dialog's style and title");
            check(state == State::Invalid, "the error dialog comes only after an invalid guess");
            const int answer = answerBox();
            state = answer == MsgBox::No ? State::SummaryDue : State::Asking;
            return answer;
        }
        if (text == winText) {
            check(style == MsgBox::YesNoInformation && *title == winTitle, "the win dialog's style and title");
            check(state == State::Won, "the win dialog comes only after a right guess");
            check(sayingDrawn, "a win shows a saying before its dialog");
            checkFieldsEmpty("the guess fields are cleared before the win dialog");
            const int answer = answerBox();
            state = answer == MsgBox::Yes ? State::GameDue : State::SummaryDue;
            return answer;
        }
        if (text == lossText) {
            check(style == MsgBox::YesNoInformation && *title == lossTitle, "the loss dialog's style and title");
            check(state == State::Lost, "the loss dialog comes only at the 7th wrong guess");
            check(Label2 == QStringLiteral("7") && Label5 == lastGuessText,
                  "the loss dialog stands over the last guess and the count 7");
            const int answer = answerBox();
            state = answer == MsgBox::Yes ? State::GameDue : State::SummaryDue;
            return answer;
        }
        check(style == MsgBox::OkOnly && *title == summaryTitle, "any other dialog is the summary, OK only");
        check(text == summaryText(numberToText(wins)),
              "the summary reports the wins of the series");
        check(state == State::SummaryDue, "the summary comes when the player declines or stops");
        checkFieldsEmpty("the guess fields are empty at the summary");
        state = State::Ended;
        return MsgBox::Ok;
    }

    // RandomSource
    void reseed() override { reseeded = true; }

    float next() override
    {
        check(reseeded, "every value is taken after a reseed");
        reseeded = false;
        const float u = randomValue();
        if (state == State::GameDue) {
            secret = wholeDraw(u, 100);
            check(secret >= 1 && secret <= 100, "the secret number lies in 1 to 100");
            state = State::Asking;
            wrongGuesses = 0;
            freshGame = true;
            sayingDrawn = false;
        } else {
            check(state == State::Won && !sayingDrawn, "a value is drawn only at a game's start and once after a win");
            expectedSaying = Sayings::row(wholeDraw(u, Sayings::rowCount));
        }
        return u;
    }

    // MainDisplay
    QString text1() const override { return Text1; }

    void setText1(const QString &text) override
    {
        if (state == State::SeriesStart) {
            check(text == QStringLiteral("0"), "a series starts with the win count 0");
            state = State::GameDue;
        } else {
            check(state == State::Won && !sayingDrawn, "the win count changes only at a win");
            check(textToNumber(text) == textToNumber(Text1) + 1 && text == numberToText(wins),
                  "the win count grows by one at each win");
        }
        Text1 = text;
    }

    void setLabel5(const QString &caption) override { Label5 = caption; }
    void setLabel1(const QString &caption) override
    {
        check(caption.isEmpty() || caption == QStringLiteral("Больше") || caption == QStringLiteral("Меньше"),
              "the hint is Больше or Меньше");
        Label1 = caption;
    }
    void setLabel2(const QString &caption) override { Label2 = caption; }

    void setLabel7(const QString &caption) override
    {
        check(state == State::Won && !expectedSaying.isEmpty(), "a saying is shown only after a win and its draw");
        check(caption == expectedSaying, "the saying is the row the drawn value picks");
        expectedSaying.clear();
        sayingDrawn = true;
        Label7 = caption;
    }

    QString Text1 = QStringLiteral("0");
    QString Label5, Label1, Label2;
    QString Label7 = firstSaying;

private:
    enum class State { SeriesStart, GameDue, Asking, Invalid, Won, Lost, SummaryDue, Ended };

    void countDialog()
    {
        ++dialogs;
        check(dialogs < dialogsAtMost, "the series ends");
        if (inputLeft())
            dialogsSinceInputEnded = 0;
        else
            check(++dialogsSinceInputEnded <= dialogsAfterInputEnds, "the series ends once the player stops");
    }

    void checkFieldsEmpty(const char *what)
    {
        check(Label5.isEmpty() && Label1.isEmpty() && Label2.isEmpty(), what);
    }

    // What the player types: mostly numbers near the secret (or the secret itself, so that games
    // are won), sometimes anything at all.
    QString answerText()
    {
        switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return numberToText(secret);
        case 1:
            return numberToText(secret + in.ConsumeIntegralInRange(-3, 3));
        case 2:
            return numberToText(in.ConsumeIntegralInRange(-5, 120) + in.ConsumeIntegralInRange(0, 3) * 0.25);
        case 3: {
            // The secret dressed up: blanks inside, a sign, a point, an exponent, trailing text.
            static const char *const dress[] = {" %1", "%1abc", "+%1", "%1.", "%1.0e0", "%1,5", "\t%1\n", "%1e"};
            const QString whole = numberToText(secret);
            return QString::fromLatin1(dress[in.ConsumeIntegralInRange<std::size_t>(0, std::size(dress) - 1)]).arg(whole);
        }
        case 4:
            return QString();
        case 5: {
            const std::string bytes = in.ConsumeRandomLengthString(64);
            return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        }
        case 6: {
            // UTF-16 code units as they come, lone surrogates included.
            const std::string bytes = in.ConsumeRandomLengthString(64);
            QString text;
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
                text.append(QChar(char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8))));
            return text;
        }
        default:
            return QString::number(in.ConsumeFloatingPoint<double>(), 'g', 17);
        }
    }

    // What the player answers in a Yes/No box: Yes and No mostly, other codes now and then
    // (only 6 and 7 have a meaning; anything else must count as neither, or as "not No").
    int answerBox()
    {
        if (!inputLeft())
            return MsgBox::No;
        switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0:
        case 1:
            return MsgBox::Yes;
        case 2:
        case 3:
            return MsgBox::No;
        default:
            return in.ConsumeIntegral<int>();
        }
    }

    // A value 0 <= u < 1: 24 random bits as the real generator gives them, or any float below 1
    // (subnormals, the largest one below 1, values whose single-precision product with 100 rounds up).
    float randomValue()
    {
        if (in.ConsumeBool()) {
            const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>() >> 8;
            return float(bits) * 0x1p-24f;
        }
        const std::uint32_t bits = in.ConsumeIntegralInRange<std::uint32_t>(0, std::bit_cast<std::uint32_t>(1.0f) - 1);
        return std::bit_cast<float>(bits);
    }

    FuzzedDataProvider &in;
    State state = State::SeriesStart;
    int wins = 0;
    float secret = 0;
    int wrongGuesses = 0;
    bool freshGame = false;
    bool reseeded = false;
    bool sayingDrawn = false;
    QString expectedSaying;
    QString lastGuessText;
    int dialogs = 0;
    int dialogsSinceInputEnded = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    FuzzedPlayer player(input);
    // Up to three series on the same window: each starts its count again, and the saying stays.
    for (int series = 0; series < 3; ++series) {
        player.playSeries();
        if (!player.inputLeft())
            break;
    }
    return 0;
}
