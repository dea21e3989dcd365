// SPDX-License-Identifier: GPL-3.0-or-later
// Dice notation as the roll line meets it: parse and roll (the reseed
// included), the exact distribution the statistics view asks for, and the
// same expressions rolled by the npm package rpg-dice-roller under node in
// the same run, where node and the package are present. The package is
// looked for in the node_modules folder WYRMHOLD_PEER_NODE_MODULES names,
// then in `npm root -g`.
#include "notation/NotationDistribution.h"
#include "notation/NotationRoll.h"

#include "app/RandomSource.h"

#include "Stopwatch.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <map>

namespace {
constexpr int kSamples = 20000;
constexpr double kTargetRoll = 10.0;            // microseconds
constexpr double kTargetDistribution = 50000.0; // microseconds
// Only picks the word printed beside each ratio; a missed target leaves the exit status at 0.
constexpr double kTargetPeerRatio = 10.0;

// Every measured result is added in here. Because the variable is volatile, the compiler must
// carry out each read and write, so it cannot drop the work being timed as unused.
volatile long long g_sink = 0;

// Prints the figures against the roll target and hands back the median, which main later divides
// into the peer's.
double measureRoll(const char* name, const QString& text)
{
    const auto times = Stopwatch::sampleMicroseconds([&] { g_sink = g_sink + Notation::roll(text).total(); }, kSamples);
    const Stopwatch::Figures figures = Stopwatch::figures(times);
    Stopwatch::report(name, figures, kTargetRoll);
    return figures.median;
}

// The package's folder, or an empty text when it is not installed.
QString peerPackage()
{
    // Order decides: the folder from the environment is searched under both package names before
    // the global one, and the first match is returned.
    QStringList roots;
    const QString given = qEnvironmentVariable("WYRMHOLD_PEER_NODE_MODULES");
    if (!given.isEmpty())
        roots << given;
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (!npm.isEmpty()) {
        QProcess root;
        root.start(npm, {QStringLiteral("root"), QStringLiteral("-g")});
        // A start that fails, a wait beyond 20 seconds or a non-zero exit adds no folder. The
        // output is trimmed because npm ends the path with a line break, which would otherwise
        // become part of the folder name.
        if (root.waitForFinished(20000) && root.exitCode() == 0)
            roots << QString::fromLocal8Bit(root.readAllStandardOutput()).trimmed();
    }
    for (const QString& folder : roots) {
        for (const char* name : {"@dice-roller/rpg-dice-roller", "rpg-dice-roller"}) {
            const QString package = QDir(folder).filePath(QString::fromLatin1(name));
            // A folder counts as the package only if it holds a package.json; a bare directory of
            // the right name is passed over.
            if (QFileInfo::exists(QDir(package).filePath(QStringLiteral("package.json"))))
                return package;
        }
    }
    return {};
}

// The peer's median microseconds per roll of each expression, timed in node
// as ours are: warm-up rolls, then one timing per roll.
std::map<QString, double> peerMedians(const QString& node, const QString& package, const QStringList& expressions)
{
    // Under node -e there is no script file in argv, so argv[1] is already the package folder,
    // argv[2] the sample count and the expressions start at argv[3]. With 20,000 samples the
    // median index is floor(19999 / 2) = 9999, the lower of the two middle timings.
    static const char* const script = R"js(
const lib = require(process.argv[1]);
const DiceRoll = lib.DiceRoll || (lib.default && lib.default.DiceRoll);
const samples = Number(process.argv[2]);
let sink = 0;
for (const expression of process.argv.slice(3)) {
    for (let i = 0; i < 1000; ++i) sink += new DiceRoll(expression).total;
    const times = [];
    for (let i = 0; i < samples; ++i) {
        const start = process.hrtime.bigint();
        sink += new DiceRoll(expression).total;
        times.push(Number(process.hrtime.bigint() - start) / 1000);
    }
    times.sort((a, b) => a - b);
    console.log(expression + '\t' + times[Math.floor((times.length - 1) / 2)]);
}
if (sink === -1) console.log('');
)js";
    QProcess process;
    QStringList arguments{QStringLiteral("-e"), QString::fromUtf8(script), package, QString::number(kSamples)};
    arguments << expressions;
    process.start(node, arguments);
    std::map<QString, double> medians;
    // The five minutes cover all expressions together. On failure the map is returned empty, and
    // main then reports the peer as absent for each expression instead of stopping.
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        std::fprintf(stderr, "peer failed: %s\n", process.readAllStandardError().constData());
        return medians;
    }
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        // A line must be expression, tab, median. The empty piece after the last line break has
        // one part and is skipped.
        if (parts.size() == 2)
            medians[parts[0]] = parts[1].toDouble();
    }
    return medians;
}
} // namespace

int main()
{
    QLocale::setDefault(QLocale::c());
    const QStringList expressions{QStringLiteral("4d6kh3+2"), QStringLiteral("10d10!>=8")};
    // Keyed by the same expression texts that node echoes back, so the two maps can be matched by
    // exact text.
    std::map<QString, double> ours;
    ours[expressions[0]] = measureRoll("parse and roll 4d6kh3+2", expressions[0]);
    ours[expressions[1]] = measureRoll("parse and roll 10d10!>=8", expressions[1]);
    // The share of each roll above that goes to the reseed of the source.
    Stopwatch::report("reseed alone",
                      Stopwatch::figures(Stopwatch::sampleMicroseconds([] { randomSource().reseed(); }, kSamples)));

    // Parsed once outside the timed work, so the figure holds the distribution alone.
    const Notation::Expression kept = Notation::parse(QStringLiteral("20d6kh10")).expression;
    const auto times = Stopwatch::sampleMicroseconds(
        [&] { g_sink = g_sink + static_cast<long long>(Notation::distribution(kept).outcomes.size()); }, 50, 3);
    Stopwatch::report("exact distribution of 20d6kh10", Stopwatch::figures(times), kTargetDistribution);
    for (const char* text : {"10d10!>=8", "4d6!kh3", "3x 4d6kh3", "100d6", "10d10!>=9kh3"}) {
        const Notation::Expression expression = Notation::parse(QString::fromUtf8(text)).expression;
        const auto more = Stopwatch::sampleMicroseconds(
            [&] { g_sink = g_sink + static_cast<long long>(Notation::distribution(expression).outcomes.size()); }, 20,
            2);
        // The temporary behind qPrintable lives until the end of this full statement, long enough
        // for report to read the name.
        Stopwatch::report(qPrintable(QStringLiteral("exact distribution of %1").arg(QString::fromUtf8(text))),
                          Stopwatch::figures(more));
    }

    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    // Without node the search is skipped, so npm is not started for nothing.
    const QString package = node.isEmpty() ? QString() : peerPackage();
    if (package.isEmpty()) {
        std::printf("%-40s peer absent (node and rpg-dice-roller not both found)\n", "peer rpg-dice-roller");
        return 0;
    }
    const std::map<QString, double> peer = peerMedians(node, package, expressions);
    for (const QString& expression : expressions) {
        const auto found = peer.find(expression);
        const QByteArray name = QStringLiteral("peer ratio %1").arg(expression).toUtf8();
        // Also keeps a zero median from being used as the divisor below.
        if (found == peer.end() || ours[expression] <= 0) {
            std::printf("%-40s peer absent (the package did not run)\n", name.constData());
            continue;
        }
        // Above 1 means ours is faster: a peer median of 25 us against 2 us gives 12.5, which
        // meets the target of 10.
        const double ratio = found->second / ours[expression];
        std::printf("%-40s rpg-dice-roller median %8.3f us, ours %8.3f us: %.1fx faster   (target >= %.0fx: %s)\n",
                    name.constData(), found->second, ours[expression], ratio, kTargetPeerRatio,
                    ratio >= kTargetPeerRatio ? "met" : "MISSED");
    }
    return 0;
}
