// SPDX-License-Identifier: GPL-3.0-or-later
// Click to paint: from a click on a window's button to the end of the paint
// that shows its effect, for every window and action of the program, on the
// offscreen platform and on X (when a display is set, e.g. under xvfb-run),
// at device pixel ratios 1 and 2. "cold" is the first time in a fresh
// process (one process per sample), "warm" a later time in one long run.
//
//   bench_clicks [runs]                 the whole table (default 30 runs)
//   bench_clicks child cold <tool>      one fresh process (used by the table)
//   bench_clicks child warm <runs>      one long run (used by the table)
#include "ClickProbe.h"
#include "ClickScripts.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Reaches the child only through its environment, as QT_QPA_PLATFORM and QT_SCALE_FACTOR.
struct Config
{
    const char* platform;
    int scale;
};

// Samples by "<key> <run>", e.g. "open:frmDice cold".
using Samples = QMap<QString, std::vector<double>>;

struct Row
{
    const char* key;
    const char* label;
};

// Each key must match what a child's report() prints, or the "exit" keys that runChild adds. A row
// without samples for a run is left out of the table, so a misspelt key vanishes silently.
constexpr Row kRows[] = {
    {"open:frmDice", "&Dice Rolls -> Dice Rolls painted"},
    {"open:frmCritical", "&Critical Hits -> its window painted"},
    {"open:frmMoraleRoll", "&Morale -> Morale Rolls painted"},
    {"open:frmWeapon", "&Inteligent Weapon Generator -> its window painted"},
    {"open:frmMorale", "&Morale Rating -> Morale Ratings painted"},
    {"open:frmSituation", "&Situation Modifiers -> Situational Modifiers painted"},
    {"roll:frmDice", "Roll (dice, 3d6, 12 results) -> results painted"},
    {"roll:frmCritical", "Roll (critical hit) -> results painted"},
    {"roll:frmMoraleRoll", "Roll (morale) -> results painted"},
    {"generate:frmPrint", "&Generate -> View & Save painted with report"},
    {"save:frmPrint", "&Save -> file written"},
    {"exit:in-process", "Exit, Yes -> the child's last exit handler"},
    {"exit", "Exit, Yes -> process ended (seen by the parent)"},
};

// Both limits are exclusive. The table's target column spells the numbers out as text, so a change
// here needs one there too.
constexpr double kWarmMedianMs = 16;
constexpr double kColdWorstMs = 50;

// Samples are added only after the child has ended normally with status 0, so a failed child
// leaves `samples` as it was.
bool runChild(const QString& program, const Config& config, const QStringList& arguments, Samples& samples)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromUtf8(config.platform));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(config.scale));
    QProcess process;
    process.setProcessEnvironment(environment);
    // Keeps the child's messages out of the sample lines; standard error is read only to explain a
    // failure.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, QStringList{QStringLiteral("child")} + arguments);
    if (!process.waitForStarted(30000)) {
        std::fprintf(stderr, "click bench: child %s did not start: %s\n", qPrintable(arguments.join(QLatin1Char(' '))),
                     qPrintable(process.errorString()));
        return false;
    }
    // This limit covers the child's whole life, so a warm run must fit all its rounds into it,
    // while the child's own watchdog limits single steps.
    if (!process.waitForFinished(120000)) {
        std::fprintf(stderr, "click bench: child %s did not end\n", qPrintable(arguments.join(QLatin1Char(' '))));
        process.kill();
        process.waitForFinished();
        return false;
    }
    // Read before any output is parsed, so that parsing doesn't count as exit time.
    // CLOCK_MONOTONIC is shared by the processes of one machine, so this can be compared with the
    // child's "yes" time.
    const long long ended = ClickProbe::monotonicNs();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "click bench: child %s failed: %s\n", qPrintable(arguments.join(QLatin1Char(' '))),
                     process.readAllStandardError().constData());
        return false;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    // Zero means no "yes" line was taken. Those of warm children are ignored, so only cold ones
    // give exit samples. A "yes" at 1000000000 and an "end" at 1012000000 make 12 ms.
    long long yes = 0;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 4 && fields[0] == "sample")
            samples[QString::fromUtf8(fields[1] + ' ' + fields[2])].push_back(fields[3].toDouble());
        else if (fields.size() == 2 && fields[0] == "yes" && arguments.value(0) == QLatin1String("cold"))
            yes = fields[1].toLongLong();
        else if (fields.size() == 2 && fields[0] == "end" && yes != 0)
            samples[QStringLiteral("exit:in-process cold")].push_back(
                static_cast<double>(fields[1].toLongLong() - yes) / 1e6);
    }
    if (yes != 0)
        samples[QStringLiteral("exit cold")].push_back(static_cast<double>(ended - yes) / 1e6);
    return true;
}

// Takes a copy because sorting reorders it. The list must not be empty; an even count gives the
// upper of the middle two, so 1, 2, 3, 4 gives 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double worst(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}
} // namespace

int main(int argc, char* argv[])
{
    // Must come before the QCoreApplication below: the child creates its own application object,
    // and a process can have only one at a time.
    if (argc >= 4 && std::strcmp(argv[1], "child") == 0)
        return ClickScripts::runChild(argc, argv, QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));

    // The children log their rolls as a user's program does, into a data
    // folder of the bench's own rather than the user's session log.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dataHome.filePath(QStringLiteral("config")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    // atoi() gives 0 for text that is no number, which becomes one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    std::vector<Config> configs = {{"offscreen", 1}, {"offscreen", 2}};
    const bool haveDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (haveDisplay) {
        configs.push_back({"xcb", 1});
        configs.push_back({"xcb", 2});
    }
    std::vector<Samples> samples(configs.size());

    bool ok = true;
    for (std::size_t c = 0; c < configs.size(); ++c) {
        std::fprintf(stderr, "click bench: %s at %dx, %d later openings in one process\n", configs[c].platform,
                     configs[c].scale, runs);
        // The call stands left of `&&`, so every platform gets its warm run even after one has
        // failed; `ok` stays false from then on.
        ok = runChild(program, configs[c], {QStringLiteral("warm"), QString::number(runs)}, samples[c]) && ok;
    }
    // Fresh processes, the platforms and tools taking turns so that all see the same machine.
    std::fprintf(stderr, "click bench: %d fresh processes per tool and platform", runs);
    // With 30 runs and two configurations this starts 30 * 2 * 4 = 240 processes. After a failure
    // the remaining tools of that configuration still run, then both outer loops stop.
    for (int run = 0; run < runs && ok; ++run) {
        for (std::size_t c = 0; c < configs.size() && ok; ++c)
            for (const char* tool : ClickScripts::kTools)
                ok = runChild(program, configs[c], {QStringLiteral("cold"), QString::fromUtf8(tool)}, samples[c]) && ok;
        std::fputc('.', stderr);
    }
    std::fputc('\n', stderr);
    if (!ok)
        return 1;

    std::printf("Click to end of paint, ms, median / worst of %d runs; cold: first in a fresh process, warm: later "
                "in one process\n\n",
                runs);
    std::printf("| %-52s | %-4s |", "action", "run");
    for (const Config& config : configs)
        std::printf(" %-9s %dx       |", config.platform, config.scale);
    std::printf(" target          | met |\n");
    // 54 dashes are the 52 columns of the label and a space on each side; the 21 below match "
    // %7.2f / %9.2f ".
    std::printf("|%s|------|", std::string(54, '-').c_str());
    for (std::size_t c = 0; c < configs.size(); ++c)
        std::printf("---------------------|");
    std::printf("-----------------|-----|\n");

    bool allMet = true;
    for (const Row& row : kRows) {
        for (const char* run : {"cold", "warm"}) {
            const QString key = QString::fromUtf8(row.key) + QLatin1Char(' ') + QString::fromUtf8(run);
            // The first configuration decides whether a row is shown. One that lacks samples for a
            // shown row gets a dash, and the row counts as not met.
            if (!samples[0].contains(key))
                continue;
            const bool cold = std::strcmp(run, "cold") == 0;
            bool met = true;
            std::printf("| %-52s | %-4s |", row.label, run);
            for (std::size_t c = 0; c < configs.size(); ++c) {
                const std::vector<double>& values = samples[c].value(key);
                if (values.empty()) {
                    std::printf(" %19s |", "-");
                    met = false;
                    continue;
                }
                const double m = median(values), w = worst(values);
                // Cold runs are judged by their worst sample: a median of 12 ms with one run of 55
                // ms misses. A row is met only if every configuration meets it.
                met = met && (cold ? w < kColdWorstMs : m < kWarmMedianMs);
                std::printf(" %7.2f / %9.2f |", m, w);
            }
            std::printf(" %-15s | %-3s |\n", cold ? "worst < 50 ms" : "median < 16 ms", met ? "yes" : "NO");
            allMet = allMet && met;
        }
    }
    if (!haveDisplay)
        std::printf("\nNo display: the xcb columns need a display (run under xvfb-run).\n");
    std::printf("\ntarget: every warm median under %.0f ms, every cold worst under %.0f ms: %s\n", kWarmMedianMs,
                kColdWorstMs, allMet ? "met" : "MISSED");
    // A missed target doesn't change the exit status; only a failed child does.
    return 0;
}
