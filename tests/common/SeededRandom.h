// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/RandomSource.h"

#include <cstdint>
#include <random>

/// The program's own kind of draw (24 bits of a 64-bit Mersenne Twister)
/// from a fixed seed, never reseeded: a long run that is the same on every
/// machine. Installs itself while it lives.
class SeededRandom final : public RandomSource
{
public:
    explicit SeededRandom(std::uint64_t seed) : m_engine(seed) { setRandomSource(this); }
    ~SeededRandom() override { setRandomSource(nullptr); }

    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;

    float next() override { return static_cast<float>(static_cast<std::uint32_t>(m_engine() >> 40)) / 16777216.0f; }
    void reseed() override {}

private:
    std::mt19937_64 m_engine;
};
