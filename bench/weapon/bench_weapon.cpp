// SPDX-License-Identifier: GPL-3.0-or-later
// One generation of the weapon generator, rules only: the Generate steps with
// the real random source (one reseed each), the report text, and the slot
// reset that closing the report makes.
//
// Run 1 times a million generations by the wall clock: median, 99th
// percentile and slowest, and counts the passes of each generation. On a busy
// machine the wall-clock slowest includes time the thread spent preempted, so
// run 2 times another million by the thread's CPU clock, which shows the
// slowest generation's own cost and its pass count.

#include "weapon/WeaponGenerator.h"
#include "weapon/WeaponReport.h"

#include "Stopwatch.h"

#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

namespace {
constexpr int kGenerations = 1000000;

double threadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct Generation
{
    WeaponSheet sheet;
    qsizetype reportCharacters = 0;

    int operator()()
    {
        const int passes = WeaponGenerator::generate(sheet, true, true);
        reportCharacters += WeaponReport::buildReport(sheet).size();
        WeaponGenerator::resetSlots(sheet);
        return passes;
    }
};
} // namespace

int main()
{
    QLocale::setDefault(QLocale::c());

    Generation generation;
    std::vector<double> passes;
    passes.reserve(kGenerations + 1000);
    const std::vector<double> times =
        Stopwatch::sampleMicroseconds([&] { passes.push_back(generation()); }, kGenerations);
    passes.erase(passes.begin(), passes.end() - kGenerations); // drop the warm-up

    const Stopwatch::Figures wall = Stopwatch::figures(times);
    Stopwatch::report("weapon generation, wall clock", wall, 20);
    std::printf("%-40s median %g   p99.99 %g   max %g   mean %.4f\n", "passes per generation",
                Stopwatch::percentile(passes, 0.5), Stopwatch::percentile(passes, 0.9999),
                *std::max_element(passes.begin(), passes.end()),
                std::accumulate(passes.begin(), passes.end(), 0.0) / static_cast<double>(passes.size()));

    const auto most = std::max_element(passes.begin(), passes.end());
    const double mostPassesMs = times[static_cast<std::size_t>(most - passes.begin())] / 1000.0;
    std::printf("%-40s %g passes in %.3f ms (wall clock)\n", "generation with the most passes", *most, mostPassesMs);

    double slowestCpu = 0;
    int slowestPasses = 0;
    int mostPasses = 0;
    for (int i = 0; i < kGenerations; ++i) {
        const double start = threadCpuMicroseconds();
        const int count = generation();
        const double cpu = threadCpuMicroseconds() - start;
        if (cpu > slowestCpu) {
            slowestCpu = cpu;
            slowestPasses = count;
        }
        mostPasses = std::max(mostPasses, count);
    }

    const double wallMs = wall.max / 1000.0;
    const double cpuMs = slowestCpu / 1000.0;
    std::printf("%-40s %.3f ms (wall clock, preemption included)\n", "slowest of 1000000", wallMs);
    std::printf("%-40s %.3f ms (thread CPU time, %d passes; most passes %d)   (target < 5 ms: %s)\n",
                "slowest of another 1000000", cpuMs, slowestPasses, mostPasses, cpuMs < 5.0 ? "met" : "MISSED");
    std::printf("(report characters written: %lld)\n", static_cast<long long>(generation.reportCharacters));
    return wall.median < 20 && cpuMs < 5.0 ? 0 : 1;
}
