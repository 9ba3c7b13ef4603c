// SPDX-License-Identifier: MIT
#include "core/playtime.h"

#include "services/conversions.h"

#include <cmath>

// Takes the start time from the clock's time as a total in seconds, then splits that into hours,
// minutes and seconds. A negative difference in one unit is absorbed by the larger ones.
QString playTimeSummary(const QString &startHour, const QString &startMinute, const QString &startSecond,
                        Clock &clock)
{
    constexpr double secondsPerDay = 86400;

    const double hours = clock.hour() - textToNumber(startHour);
    const double minutes = hours * 60 + clock.minute() - textToNumber(startMinute);
    double total = minutes * 60 + clock.second() - textToNumber(startSecond);
    // From 23:59:50 to 00:00:10 the total is -86380, which becomes 20 seconds.
    if (total < 0)
        total += secondsPerDay;

    // A total of 3725 gives 62 whole minutes and 5 seconds, shown as 1, 2 and 5.
    const double wholeMinutes = std::floor(total / 60);
    const double shownSeconds = total - wholeMinutes * 60;
    const double shownHours = std::floor(wholeMinutes / 60);
    const double shownMinutes = wholeMinutes - shownHours * 60;

    return QStringLiteral("Вы играли в 'Брамбуля'  ") + numberToText(shownHours) + QStringLiteral(" час., ")
        + numberToText(shownMinutes) + QStringLiteral(" мин., ") + numberToText(shownSeconds)
        + QStringLiteral(" сек. ");
}
