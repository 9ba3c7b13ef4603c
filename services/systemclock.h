// SPDX-License-Identifier: MIT
#pragma once

#include "services/services.h"

// The local time of day, read afresh for every component.
class SystemClock final : public Clock
{
public:
    int hour() override;
    int minute() override;
    int second() override;
};
