// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RandomSource.h"

#include <chrono>

namespace {
RandomSource* g_installed = nullptr;

SystemRandomSource& systemSource()
{
    static SystemRandomSource source;
    return source;
}
} // namespace

SystemRandomSource::SystemRandomSource()
{
    reseed();
}

float SystemRandomSource::next()
{
    // 24 random bits scaled by 2^-24: every value is exact in a float,
    // 0 is reachable and the largest is 1 - 2^-24, never 1.
    const auto bits = static_cast<std::uint32_t>(m_engine() >> 40);
    return static_cast<float>(bits) * (1.0f / 16777216.0f);
}

void SystemRandomSource::reseed()
{
    // Two reseeds inside one clock tick must still differ: the counter and
    // the device guarantee it, the clock adds the time of day.
    const auto ticks = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    ++m_reseeds;
    std::seed_seq seq{
        static_cast<std::uint32_t>(ticks),     static_cast<std::uint32_t>(ticks >> 32),    m_device(), m_device(),
        static_cast<std::uint32_t>(m_reseeds), static_cast<std::uint32_t>(m_reseeds >> 32)};
    m_engine.seed(seq);
}

RandomSource& randomSource()
{
    return g_installed ? *g_installed : systemSource();
}

void setRandomSource(RandomSource* source)
{
    g_installed = source;
}
