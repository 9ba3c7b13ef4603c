// SPDX-License-Identifier: MIT
#include "services/systemclock.h"

#include <QTime>

int SystemClock::hour()
{
    return QTime::currentTime().hour();
}

int SystemClock::minute()
{
    // Hour read at 10:59 and minute read at 11:00 combine to 10:00.
    return QTime::currentTime().minute();
}

int SystemClock::second()
{
    return QTime::currentTime().second();
}
