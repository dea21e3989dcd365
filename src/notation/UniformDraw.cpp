// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/UniformDraw.h"

#include "app/RandomSource.h"

#include <algorithm>
#include <cstdint>

namespace Notation {
namespace {
constexpr int kMaxAttempts = 64;
}

int uniformDraw(RandomSource& source, int count)
{
    const auto range = static_cast<std::uint32_t>(kMaxUniformCount);
    const auto n = static_cast<std::uint32_t>(std::clamp(count, 1, kMaxUniformCount));
    const std::uint32_t run = range / n;
    const std::uint32_t even = run * n;
    std::uint32_t k = 0;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        // Exact: the source's values are multiples of 2^-24 below 1.
        const float scaled = source.next() * static_cast<float>(kMaxUniformCount);
        k = static_cast<std::uint32_t>(std::clamp(scaled, 0.0f, static_cast<float>(range - 1)));
        if (k < even)
            return static_cast<int>(k / run) + 1;
    }
    return static_cast<int>(n);
}
} // namespace Notation
