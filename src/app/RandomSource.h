// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>

// The program's one uniform random source. Every roll of every window draws
// from the source installed here, so tests can put a scripted one in its place.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    /// Next value, uniform over [0, 1): may be exactly 0, never 1.
    virtual float next() = 0;

    /// Mixes fresh entropy into the state.
    virtual void reseed() = 0;
};

/// The real source: a 64-bit Mersenne Twister, reseeded from the
/// high-resolution clock, std::random_device and a counter.
class SystemRandomSource final : public RandomSource
{
public:
    SystemRandomSource();

    float next() override;
    void reseed() override;

private:
    std::mt19937_64 m_engine;
    std::random_device m_device;
    std::uint64_t m_reseeds = 0;
};

/// The source every roll uses.
RandomSource& randomSource();

/// Installs `source` as the shared source (not owned); nullptr puts the
/// program's own SystemRandomSource back.
void setRandomSource(RandomSource* source);
