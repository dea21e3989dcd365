// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics of 100,000 logged entries, as the view meets them: every
// payload read from its JSON text, grouped and tested against its rule, and
// the chart drawn. Where Qt Charts is built in, the same chart drawn with it
// and the menu's start-up with it linked, for comparison.
#include "stats/ResultGroups.h"
#include "stats/StatsChart.h"

#include "app/Rolls.h"
#include "critical/CriticalHit.h"
#include "dice/DiceRoll.h"
#include "morale/MoraleCheck.h"

#include "Stopwatch.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPainter>
#include <QProcess>

#ifdef WYRMHOLD_BENCH_QTCHARTS
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QScatterSeries>
#include <QValueAxis>
#endif

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr int kEntries = 100000;
constexpr long long kResults = 100000;
constexpr double kTargetMicroseconds = 200000;
const QSize kChartSize(800, 500);

QJsonObject diceEntry()
{
    QJsonArray results;
    for (const QString& text :
         rollDice({QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("0"), {}}))
        results.append(text.toInt());
    return {{QStringLiteral("dice"), 3},
            {QStringLiteral("sides"), 6},
            {QStringLiteral("bonus"), QStringLiteral("1")},
            {QStringLiteral("penalty"), QStringLiteral("0")},
            {QStringLiteral("bonusTotal"), 3},
            {QStringLiteral("penaltyTotal"), 0},
            {QStringLiteral("results"), results}};
}

// A log in the mix of a long campaign: half of it dice rolls of twelve
// results, then critical hits, morale checks and now and then a weapon; as the
// JSON texts the log holds. `count` entries, or as many as hold `results` results.
std::vector<std::pair<QString, QByteArray>> makeLog(int count, long long results = 0)
{
    std::vector<std::pair<QString, QByteArray>> log;
    log.reserve(static_cast<std::size_t>(count));
    long long held = 0;
    for (int k = 0; results > 0 ? held < results : k < count; ++k) {
        held += k % 10 < 5 ? 12 : 1; // a dice roll holds twelve results
        QString tool;
        QJsonObject data;
        const int kind = k % 10;
        if (kind < 5) {
            tool = QStringLiteral("dice");
            data = diceEntry();
        } else if (kind < 8) {
            tool = QStringLiteral("critical");
            const int size = k % 4;
            data = {{QStringLiteral("size"), size},
                    {QStringLiteral("location"), rollHitLocation()},
                    {QStringLiteral("severity"), RollSeverity(static_cast<WeaponSize>(size))}};
        } else if (kind == 8) {
            tool = QStringLiteral("morale");
            const int roll = rollMorale();
            data = {{QStringLiteral("rating"), 15},
                    {QStringLiteral("adjustments"), -2},
                    {QStringLiteral("roll"), roll},
                    {QStringLiteral("success"), roll <= 13}};
        } else {
            tool = QStringLiteral("weapon");
            data = {{QStringLiteral("intelligence"), 12 + k % 6},
                    {QStringLiteral("alignmentRoll"), 1 + k % 100},
                    {QStringLiteral("powers"), 0}};
        }
        log.emplace_back(tool, QJsonDocument(data).toJson(QJsonDocument::Compact));
    }
    return log;
}

QList<LoggedResult> readLog(const std::vector<std::pair<QString, QByteArray>>& log)
{
    QList<LoggedResult> results;
    results.reserve(static_cast<qsizetype>(log.size()));
    for (const auto& [tool, json] : log)
        results.append({tool, QJsonDocument::fromJson(json).object()});
    return results;
}

volatile int g_sink = 0;

double cpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The processor time of `work`, median of `runs`: on a busy machine the
// wall-clock figures above also hold the time other programs ran.
template <class F> void reportCpu(const char* name, F&& work, int runs, double target)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = cpuMicroseconds();
        work();
        times.push_back(cpuMicroseconds() - start);
    }
    Stopwatch::report(name, Stopwatch::figures(times), target);
}

void drawOurs(const ResultGroup& group)
{
    const QImage image = statsChartImage(group, kChartSize, 1.0, QApplication::font());
    g_sink = g_sink + image.width();
}

#ifdef WYRMHOLD_BENCH_QTCHARTS
// The same chart with Qt Charts: bars for rolled, a mark per value for expected.
void drawQtCharts(const ResultGroup& group)
{
    auto* rolled = new QBarSet(QStringLiteral("rolled"));
    auto* expected = new QScatterSeries;
    expected->setName(QStringLiteral("expected"));
    expected->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    QStringList labels;
    for (qsizetype k = 0; k < group.distribution.size(); ++k) {
        rolled->append(static_cast<double>(group.observed[k]));
        expected->append(static_cast<double>(k), group.expected(k));
        labels << group.distribution[k].label;
    }
    auto* bars = new QBarSeries;
    bars->append(rolled);
    auto* chart = new QChart;
    chart->addSeries(bars);
    chart->addSeries(expected);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    x->setTitleText(group.axis);
    auto* y = new QValueAxis;
    y->setTitleText(QStringLiteral("Results"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    expected->attachAxis(y);
    QChartView view(chart);
    view.resize(kChartSize);
    QImage image(kChartSize, QImage::Format_RGB32);
    QPainter painter(&image);
    view.render(&painter);
    g_sink = g_sink + image.width();
}

#endif

double firstPaintMs(const QString& program)
{
    QProcess process;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    process.start(program, {});
    if (!process.waitForFinished(30000))
        return -1;
    long long paint = 0;
    long maxrss = 0;
    if (std::sscanf(process.readAllStandardOutput().constData(), "paint %lld maxrss %ld", &paint, &maxrss) != 2)
        return -1;
    return static_cast<double>(paint - (start.tv_sec * 1000000000LL + start.tv_nsec)) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Start to first paint of the bare window, the bare window with Qt Svg
// loaded, the menu as it is and (where built) the menu with Qt Charts linked,
// taken in turn so that all see the same machine; medians of 21 after two warm-up rounds.
void compareStartUp()
{
    const QDir here(QCoreApplication::applicationDirPath());
    QStringList programs = {here.filePath(QStringLiteral("../startup/firstpaint_bare")),
                            here.filePath(QStringLiteral("firstpaint_bare_svg")),
                            here.filePath(QStringLiteral("../startup/firstpaint_menu"))};
    QStringList names = {QStringLiteral("bare window"), QStringLiteral("bare window with Qt Svg"),
                         QStringLiteral("menu")};
#ifdef WYRMHOLD_BENCH_QTCHARTS
    programs << here.filePath(QStringLiteral("firstpaint_menu_qtcharts"));
    names << QStringLiteral("menu with Qt Charts linked");
#endif
    std::vector<std::vector<double>> times(static_cast<std::size_t>(programs.size()));
    for (int i = 0; i < 23; ++i) {
        for (qsizetype p = 0; p < programs.size(); ++p) {
            const double ms = firstPaintMs(programs[p]);
            if (ms < 0) {
                std::printf("start-up: %s did not paint\n", qPrintable(names[p]));
                return;
            }
            if (i >= 2)
                times[static_cast<std::size_t>(p)].push_back(ms);
        }
    }
    const double bare = median(times[0]);
    for (qsizetype p = 0; p < programs.size(); ++p) {
        const double ms = median(times[static_cast<std::size_t>(p)]);
        std::printf("start to first paint, %-28s %8.1f ms   ratio to bare %6.3f\n", qPrintable(names[p]), ms,
                    ms / bare);
    }
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());

    const auto sample = [](auto work) { return Stopwatch::figures(Stopwatch::sampleMicroseconds(work, 15, 2)); };

    // The target: 100,000 results read from their payloads, grouped, tested and drawn.
    const auto results = makeLog(0, kResults);
    std::printf("100,000 results in %zu entries\n", results.size());
    const auto wholeResults = [&] { drawOurs(groupResults(readLog(results)).first()); };
    Stopwatch::report("100k results: read, group, draw", sample(wholeResults), kTargetMicroseconds);
    reportCpu("  the same, processor time", wholeResults, 15, kTargetMicroseconds);

    // A log of 100,000 entries, the session log's own scale, step by step.
    const auto log = makeLog(kEntries);
    const QList<ResultGroup> groups = groupResults(readLog(log));
    const auto widest = std::max_element(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        return a.distribution.size() < b.distribution.size();
    });
    long long all = 0;
    for (const ResultGroup& group : groups)
        all += group.key.startsWith(QLatin1String("morale success")) ? 0 : group.fit.results;
    std::printf("%d entries, %lld results in %lld groups\n", kEntries, all, static_cast<long long>(groups.size()));
    Stopwatch::report("100k entries: read the JSON", sample([&] { g_sink = g_sink + readLog(log).size(); }));
    const QList<LoggedResult> read = readLog(log);
    Stopwatch::report("100k entries: group and test", sample([&] { g_sink = g_sink + groupResults(read).size(); }));
    Stopwatch::report("chart drawn, painter of our own", sample([&] { drawOurs(*widest); }));
    const auto whole = [&] { drawOurs(groupResults(readLog(log)).first()); };
    Stopwatch::report("100k entries: read, group, draw", sample(whole));
    reportCpu("  the same, processor time", whole, 15, 0);
    // A thousand bars: 1d1000, one result per value.
    ResultGroup many = groups.first();
    many.distribution = Distributions::diceResult(1, 1000, 0, 0);
    many.observed = QList<long long>(1000, 100);
    Stopwatch::report("chart of 1,000 values, painter of our own", sample([&] { drawOurs(many); }));
#ifdef WYRMHOLD_BENCH_QTCHARTS
    Stopwatch::report("chart drawn, Qt Charts", sample([&] { drawQtCharts(*widest); }));
    Stopwatch::report("chart of 1,000 values, Qt Charts", sample([&] { drawQtCharts(many); }));
#endif
    compareStartUp();
    return 0;
}
