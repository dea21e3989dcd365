// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// Pearson's chi-squared test of a set of counts against the probabilities a
// roll's rule gives them.

namespace GoodnessOfFit {
/// Below this many results no verdict is given.
inline constexpr long long kMinimumResults = 30;
/// Bins expecting fewer results than this are pooled with their neighbours.
inline constexpr double kMinimumExpected = 5.0;
/// Below this p-value a sample is called unusual.
inline constexpr double kUnusualBelow = 0.01;

/// A group of neighbouring bins counted as one.
struct Pool
{
    int first = 0; // first bin of the pool
    int last = 0;  // last bin, inclusive
    long long observed = 0;
    double expected = 0;
};

struct Fit
{
    long long results = 0; // all results counted, those outside the rule's values too
    long long outside = 0; // results the rule cannot give
    QList<Pool> pools;     // the bins as tested
    double chiSquare = 0;  // sum over the pools of (observed - expected)^2 / expected
    int degreesOfFreedom = 0;
    double pValue = 1;   // chance of a statistic at least this large under the rule
    bool judged = false; // false: too few results (or too few pools) to say anything
};

/// Pools neighbouring bins, first to last, until each pool expects at least
/// kMinimumExpected results; a short remainder joins the last pool. Bins the
/// rule never gives (probability 0) are skipped. Empty when nothing is expected.
QList<Pool> pool(const QList<long long>& observed, const QList<double>& expected);

/// The test of `observed` (per bin) against `probabilities` (per bin, summing
/// to 1); `outside` results fell on no bin. Any such result makes p = 0.
Fit test(const QList<long long>& observed, const QList<double>& probabilities, long long outside = 0);

/// Q(a, x), the regularised upper incomplete gamma function, for a > 0, x >= 0.
double upperGammaQ(double a, double x);

/// The chance that a chi-squared variable with `degreesOfFreedom` exceeds `x`.
double chiSquarePValue(double x, int degreesOfFreedom);

/// The verdict in plain words: "too few results to judge", "nothing unusual in
/// these N results" or "unusual: this happens by chance about once in N sessions".
QString verdict(const Fit& fit);
} // namespace GoodnessOfFit
