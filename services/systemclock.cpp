// SPDX-License-Identifier: MIT
#include "services/systemclock.h"

QTime SystemClock::timeOfDay()
{
    return QTime::currentTime();
}
