// SPDX-License-Identifier: MIT
#include "systemclock.h"

// Local wall-clock time; it wraps at midnight, so later readings can be smaller.
QTime SystemClock::timeOfDay()
{
    return QTime::currentTime();
}
