// SPDX-License-Identifier: MIT
#pragma once

#include "services/services.h"

#include <cstdint>
#include <functional>

// SplitMix64 (Steele, Lea and Flood), reseeded from a high-resolution clock. A reseed mixes the
// clock reading into the running state instead of replacing it, so two reseeds within the same
// clock tick still lead to different values.
class ClockSeededRandom final : public RandomSource
{
public:
    using TickSource = std::function<std::uint64_t()>;

    // The tick source is the steady high-resolution clock unless a test passes its own.
    explicit ClockSeededRandom(TickSource ticks = {});

    void reseed() override;
    // 24 random bits scaled to [0, 1): every value is exactly representable as a float.
    float next() override;

private:
    std::uint64_t next64();

    TickSource m_ticks;
    std::uint64_t m_state = 0;
};
