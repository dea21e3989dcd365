// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time (process start to first paint) and peak memory of the main
// menu, each as a ratio to a bare Qt Widgets window, run side by side.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
struct Sample
{
    double milliseconds = 0;
    double maxrssKb = 0;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool runOnce(const QString& program, Sample& sample)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const long long start = monotonicNs();
    process.start(program, {});
    if (!process.waitForFinished(30000))
        return false;
    long long paint = 0;
    long maxrss = 0;
    const QByteArray out = process.readAllStandardOutput();
    if (std::sscanf(out.constData(), "paint %lld maxrss %ld", &paint, &maxrss) != 2)
        return false;
    sample.milliseconds = static_cast<double>(paint - start) / 1e6;
    sample.maxrssKb = static_cast<double>(maxrss);
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QDir dir(QCoreApplication::applicationDirPath());
    const QString menu = dir.filePath(QStringLiteral("firstpaint_menu"));
    const QString bare = dir.filePath(QStringLiteral("firstpaint_bare"));
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;

    std::vector<double> menuTime, bareTime, menuMemory, bareMemory;
    // Alternate the two so that both see the same machine; the first two rounds only warm the caches.
    for (int i = 0; i < runs + 2; ++i) {
        Sample menuSample, bareSample;
        if (!runOnce(menu, menuSample) || !runOnce(bare, bareSample)) {
            std::fprintf(stderr, "a window did not paint\n");
            return 1;
        }
        if (i < 2)
            continue;
        menuTime.push_back(menuSample.milliseconds);
        menuMemory.push_back(menuSample.maxrssKb);
        bareTime.push_back(bareSample.milliseconds);
        bareMemory.push_back(bareSample.maxrssKb);
    }

    const double mt = median(menuTime), bt = median(bareTime);
    const double mm = median(menuMemory), bm = median(bareMemory);
    std::printf("%-30s %10s %10s %8s\n", "median of runs", "menu", "bare", "ratio");
    std::printf("%-30s %10.1f %10.1f %8.3f\n", "start to first paint (ms)", mt, bt, mt / bt);
    std::printf("%-30s %10.0f %10.0f %8.3f\n", "peak memory (kB)", mm, bm, mm / bm);
    // Whatever the menu's first paint does not need waits until after it.
    const bool met = mt / bt <= 1.10 && mm / bm <= 1.15;
    std::printf("target: start-up ratio at most 1.10, memory ratio at most 1.15: %s (%d runs each)\n",
                met ? "met" : "MISSED", runs);
    return 0;
}
