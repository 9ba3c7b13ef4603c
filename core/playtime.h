// SPDX-License-Identifier: MIT
#pragma once

#include "services/services.h"

#include <QString>

// The text that reports the time played, from the start time held as three decimal texts (hour,
// minute, second of the day) and one reading of the clock. The start time holds no date: a run that
// has passed midnight is taken to be shorter than a day, so it is reported exactly too.
QString playTimeSummary(const QString &startHour, const QString &startMinute, const QString &startSecond,
                        Clock &clock);
