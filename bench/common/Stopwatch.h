// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

// Small timing helpers for the benchmarks: each sample is one call, timed
// with the steady clock; figures are printed in microseconds.
namespace Stopwatch {
struct Figures
{
    double median = 0;
    double p99 = 0;
    double max = 0;
};

/// Times `samples` calls of `work` after `warmup` untimed calls.
template <class F> std::vector<double> sampleMicroseconds(F&& work, int samples, int warmup = 1000)
{
    for (int i = 0; i < warmup; ++i)
        work();
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    return times;
}

/// The value below which `fraction` of the samples lie.
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

inline Figures figures(const std::vector<double>& times)
{
    return {percentile(times, 0.5), percentile(times, 0.99), *std::max_element(times.begin(), times.end())};
}

/// Prints one line: name, median, 99th percentile, maximum, and the target when given.
inline void report(const char* name, const Figures& f, double targetMedian = 0)
{
    std::printf("%-40s median %8.3f us   p99 %8.3f us   max %9.3f us", name, f.median, f.p99, f.max);
    if (targetMedian > 0)
        std::printf("   (target median < %.0f us: %s)", targetMedian, f.median < targetMedian ? "met" : "MISSED");
    std::printf("\n");
}
} // namespace Stopwatch
