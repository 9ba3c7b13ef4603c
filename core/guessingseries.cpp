// SPDX-License-Identifier: MIT
#include "core/guessingseries.h"

#include "core/draw.h"
#include "core/sayings.h"
#include "services/conversions.h"

// Plays games back to back, waiting for the player inside the dialog calls. run() zeroes the win
// count, repeats playGame() until it returns Next::Summary, then reports the count. That count is
// kept only as text in Text1, so it must be set before the first game.
GuessingSeries::GuessingSeries(MainDisplay &display, Dialogs &dialogs, RandomSource &random)
    : m_display(display)
    , m_dialogs(dialogs)
    , m_random(random)
{
}

void GuessingSeries::run()
{
    m_display.setText1(numberToText(0));
    while (playGame() == Next::Game) {
    }
    m_dialogs.messageBox(QStringLiteral("Вы угадали число ") + m_display.text1() + QStringLiteral(" раз(а)"),
                         MsgBox::OkOnly, QStringLiteral("До встречи..."));
}

GuessingSeries::Next GuessingSeries::playGame()
{
    qint16 attempts = 0;
    m_random.reseed();
    const float secret = drawWhole(m_random.next(), 100);

    for (;;) {
        const double guess = leadingNumber(
            m_dialogs.inputBox(QStringLiteral("Введите число от 1 до 100:"), QStringLiteral("Игра 'Брамбуля'")));

        // Written so that NaN, were it ever to come, would be invalid too.
        if (!(guess > 0 && guess <= 100)) {
            const int answer = m_dialogs.messageBox(QStringLiteral("Неправильно введены данные, продолжить игру?"),
                                                    MsgBox::YesNoInformation, QStringLiteral("Ошибка:"));
            if (answer == MsgBox::No) {
                clearGuessFields();
                return Next::Summary;
            }
            // An invalid entry costs no attempt, and the secret stays the same.
            continue;
        }

        m_display.setLabel5(numberToText(guess));
        // A right guess gets "Меньше" here too; clearGuessFields() blanks it before the win box
        // opens.
        m_display.setLabel1(double(secret) > guess ? QStringLiteral("Больше") : QStringLiteral("Меньше"));

        // The secret is a whole number up to 100, exact in both float and double, so plain
        // equality works. A guess of 0.5 is valid but can never match, and it uses up an attempt.
        if (guess == double(secret)) {
            m_display.setText1(numberToText(textToNumber(m_display.text1()) + 1.0));
            drawSaying(m_display, m_random);
            clearGuessFields();
            const int answer = m_dialogs.messageBox(QStringLiteral("Поздравляем!!! Вы угадали число, хотите еще поиграть?"),
                                                    MsgBox::YesNoInformation, QStringLiteral("Запрос к игроку:"));
            return answer == MsgBox::Yes ? Next::Game : Next::Summary;
        }

        // Only wrong guesses reach this line, so a right seventh guess still wins.
        ++attempts;
        m_display.setLabel2(numberToText(attempts));
        if (attempts == maxAttempts) {
            // The last guess, its hint and "7" stay on show while the player reads this.
            const int answer = m_dialogs.messageBox(QStringLiteral("Попытки к сожалению закончились. Хотите сыграть еще раз?"),
                                                    MsgBox::YesNoInformation, QStringLiteral("В следующий раз получится..."));
            clearGuessFields();
            // The win count is untouched by a loss, so it carries over into the next game.
            return answer == MsgBox::Yes ? Next::Game : Next::Summary;
        }
    }
}

void GuessingSeries::clearGuessFields()
{
    m_display.setLabel5(QString());
    m_display.setLabel2(QString());
    m_display.setLabel1(QString());
}
