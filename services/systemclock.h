// SPDX-License-Identifier: MIT
#pragma once

#include "services/services.h"

// The local time of day, read afresh at every call.
class SystemClock final : public Clock
{
public:
    QTime timeOfDay() override;
};
