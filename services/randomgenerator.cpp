// SPDX-License-Identifier: MIT
#include "services/randomgenerator.h"

#include <chrono>

namespace {

// SplitMix64's output function: a bijective 64-bit mixer.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t steadyClockTicks()
{
    return std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

ClockSeededRandom::ClockSeededRandom(TickSource ticks)
    : m_ticks(ticks ? std::move(ticks) : TickSource(steadyClockTicks))
{
}

void ClockSeededRandom::reseed()
{
    // Mixing (not xor alone) keeps a second reseed with the same reading from undoing the first.
    m_state = mix(m_state ^ m_ticks());
}

std::uint64_t ClockSeededRandom::next64()
{
    m_state += 0x9e3779b97f4a7c15ULL;
    return mix(m_state);
}

float ClockSeededRandom::next()
{
    return float(next64() >> 40) * 0x1.0p-24f;
}
