// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/Distributions.h"
#include "stats/GoodnessOfFit.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

// Logged results grouped by the roll that gave them, each group counted
// against the distribution its rule gives.

/// One logged action as the log holds it: the tool ("dice", "critical",
/// "morale", "weapon") and its payload.
struct LoggedResult
{
    QString tool;
    QJsonObject data;
};

/// One kind of roll at one setting: what was rolled against what the rule gives.
struct ResultGroup
{
    QString key;   // stable across refreshes, such as "dice 3 6 3 0" or "critical severity 2"
    QString title; // what the selector shows, such as "Dice: 3d6 +3"
    QString axis;  // what the values are, the chart's horizontal axis
    Distributions::Distribution distribution;
    QList<long long> observed; // per outcome of the distribution
    long long outside = 0;     // results the rule cannot give
    GoodnessOfFit::Fit fit;
    QString basis;     // where the expected counts come from, when not from a rule's closed form
    QString noVerdict; // why the results are not judged at all (the rule's distribution is out of reach)

    /// Expected count of outcome `k` for the results counted.
    double expected(qsizetype k) const;
};

/// Logged results counted one at a time, so a long log need not be held in
/// memory to be grouped.
class ResultTally
{
public:
    ResultTally();
    ~ResultTally();
    ResultTally(const ResultTally&) = delete;
    ResultTally& operator=(const ResultTally&) = delete;

    /// Counts one logged action; a payload lacking a key its group needs is skipped.
    void add(const QString& tool, const QJsonObject& data);
    void add(const LoggedResult& result);

    /// The groups counted so far, as groupResults() gives them.
    QList<ResultGroup> groups() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

/// The groups of `results` in a fixed order: dice settings (by dice, sides,
/// bonus and penalty), critical location, severity per weapon size, morale
/// roll, morale successes, weapon intelligence, alignment, weapon powers, then
/// each dice-notation expression (by its canonical form), then each of the
/// game master's tables (by its identity, rows and modifier). Groups without a
/// result are left out; payloads lacking a key a group needs are skipped.
QList<ResultGroup> groupResults(const QList<LoggedResult>& results);

/// The figures of a group in plain words: the number of results, χ², its
/// degrees of freedom and pooled bins, p, the verdict; one line each.
QStringList figureLines(const ResultGroup& group);

/// The group as text for the clipboard: its title, the figure lines, then a
/// tab-separated table of value, rolled and expected.
QString groupText(const ResultGroup& group);
