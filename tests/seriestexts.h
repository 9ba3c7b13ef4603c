// SPDX-License-Identifier: MIT
// The guessing series' dialogs as the player reads them, for the tests that check them.
#pragma once

#include <QString>

namespace SeriesTexts {

inline const QString inputPrompt = QStringLiteral("Введите число от 1 до 100:");
inline const QString inputTitle = QStringLiteral("Игра 'Брамбуля'"); // single quotes, unlike the window's title
inline const QString errorText = QStringLiteral("Неправильно введены данные, продолжить игру?");
inline const QString errorTitle = QStringLiteral("Ошибка:");
inline const QString winText = QStringLiteral("Поздравляем!!! Вы угадали число, хотите еще поиграть?");
inline const QString winTitle = QStringLiteral("Запрос к игроку:");
inline const QString lossText = QStringLiteral("Попытки к сожалению закончились. Хотите сыграть еще раз?");
inline const QString lossTitle = QStringLiteral("В следующий раз получится...");
inline const QString summaryTitle = QStringLiteral("До встречи...");

// The summary's text for a count of wins as the player reads it ("3", not "3.0").
inline QString summaryText(const QString &wins)
{
    return QStringLiteral("Вы угадали число ") + wins + QStringLiteral(" раз(а)");
}

} // namespace SeriesTexts
