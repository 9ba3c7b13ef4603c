// SPDX-License-Identifier: MIT
// The long captions of the about, rules and history windows as they are built, piece by piece,
// each piece with the run of blanks that follows it, for the tests that check what the labels show.
#pragma once

#include "generated/appinfo.h"
#include "platform/labeltext.h"

#include <QList>
#include <QString>

namespace InfoTexts {

// The about window's description: the credit, the contact line, the tool line and the closing line
// each begin a line.
inline QList<LabelText::Piece> description()
{
    const QString email = QString::fromUtf8(AppInfo::email);
    return {
        {QStringLiteral("Автор программы:"), 2, false},
        {AppInfo::author(), 9, true},
        {QStringLiteral("Пишите на:"), 1, false},
        {email, 14, true},
        {QStringLiteral("Сделано на C++ и Qt 6"), 2, true},
        {QStringLiteral("Распространяется бесплатно !!!"), 0, false},
    };
}

// The rules: each piece begins a line, and only the first, a paragraph, runs over several.
inline QList<LabelText::Piece> rules()
{
    return {
        {QStringLiteral("Компьютер загадывает число от 1 до 100, и вы должны за 7 попыток его угадать. "
                        "Если вы угадываете, появляется прикол и т.д.  "
                        "Когда вам надоест играть, компьютер сообщит количество угаданных чисел. "
                        "Вообще игра очень простая, наслаждайтесь."),
         23, true, true},
        {QStringLiteral("P.S. Приколы выбираются произвольно.    Автор."), 156, true},
        {QStringLiteral("P.S. Секретная кнопка => Номер версии :))"), 0, false},
    };
}

// The history: every piece begins a line of its own, and only the sixth runs over two.
inline QList<LabelText::Piece> history()
{
    return {
        {QStringLiteral("Версия 1.0  (09.11.2001)"), 59, true},
        {QStringLiteral("+ Первые наброски"), 63, true},
        {QStringLiteral("Версия 2.5  (11.11.2001)"), 58, true},
        {QStringLiteral("+ Доработанная до ума игрушка"), 36, true},
        {QStringLiteral("Версия 3.х.х  (хх.12.2001)"), 56, true},
        {QStringLiteral("+ В этих версия исправлена ошибка в загадывании числа + Много разных добавлений"), 52, true, true},
        {QStringLiteral("Версия 4.0  (31.12.2001)"), 59, true},
        {QStringLiteral("+ Новогодняя версия"), 63, true},
        {QStringLiteral("+ Исправлены все найденные ошибки"), 34, true},
        {QStringLiteral("+ Стало намного больше приколов"), 38, true},
        {QStringLiteral("Версия 4.1  (20.03.2002)"), 57, true},
        {QStringLiteral("+ Приколов стало ровно 100"), 52, true},
        {QStringLiteral("Версия 4.2  (15.04.2002)"), 58, true},
        {QStringLiteral("+ Увеличено окно программы"), 47, true},
        {QStringLiteral("+ Немного улучшен интерфейс"), 48, true},
        {QStringLiteral("+ Приколов стало еще больше"), 46, true},
        {QStringLiteral("Версия 4.3  (24.04.2002)"), 59, true},
        {QStringLiteral("+ Исправлены все ошибки"), 0, false},
    };
}

// The greeting that the about window's version label hides.
inline const QString greeting = QStringLiteral("Привет всем девчонкам из Кукуевского колледжа связи!!! "
                                               "Привет всем девчонкам с чата «Болтолиния»!!!   "
                                               "P.S. Я вас всех очень-очень люблю!!!");

} // namespace InfoTexts
