// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/GoodnessOfFit.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace GoodnessOfFit {
namespace {
// The series of P(a, x), which converges fast for x < a + 1.
double lowerGammaSeries(double a, double x)
{
    // Each term is the one before times x / (a + n), so no power or factorial is worked out in the
    // loop; the common factor x^a e^-x / Γ(a) comes in at the return.
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 10000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::abs(term) < std::abs(sum) * 1e-16)
            break;
    }
    // The factor is put together from logarithms because x^a and Γ(a) can each overflow for a
    // large a while their quotient stays in range.
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// The continued fraction of Q(a, x) (modified Lentz), for x >= a + 1.
double upperGammaFraction(double a, double x)
{
    // Takes the place of a zero in c or d, which are both divided by in the loop.
    constexpr double tiny = 1e-300;
    double b = x + 1.0 - a;
    double c = 1.0 / tiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < 10000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::abs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::abs(c) < tiny)
            c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1.0) < 1e-16)
            break;
    }
    return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// "1,200" for 1234: two significant digits are all a chance of this kind can claim.
QString roughly(double n)
{
    if (n < 100)
        return QLocale().toString(std::llround(n));
    const double scale = std::pow(10.0, std::floor(std::log10(n)) - 1);
    return QLocale().toString(std::round(n / scale) * scale, 'f', 0);
}
} // namespace

QList<Pool> pool(const QList<long long>& observed, const QList<double>& expected)
{
    QList<Pool> pools;
    Pool current;
    bool open = false;
    for (qsizetype k = 0; k < expected.size(); ++k) {
        // A skipped bin never opens a pool, so each pool's expected count is above zero and test()
        // can divide by it.
        if (expected[k] <= 0)
            continue;
        if (!open) {
            current = Pool{static_cast<int>(k), static_cast<int>(k), 0, 0};
            open = true;
        }
        current.last = static_cast<int>(k);
        // A list of counts shorter than the expectations reads as zeros from its end on.
        current.observed += k < observed.size() ? observed[k] : 0;
        current.expected += expected[k];
        if (current.expected >= kMinimumExpected) {
            pools.append(current);
            open = false;
        }
    }
    // The remainder expects too little to stand alone. Expectations 2, 2, 2, 4 close a pool at 6
    // over bins 0 to 2; the 4 left over joins it, giving one pool over bins 0 to 3 that expects
    // 10.
    if (open) {
        if (pools.isEmpty()) {
            pools.append(current);
        } else {
            Pool& last = pools.last();
            last.last = current.last;
            last.observed += current.observed;
            last.expected += current.expected;
        }
    }
    return pools;
}

Fit test(const QList<long long>& observed, const QList<double>& probabilities, long long outside)
{
    Fit fit;
    fit.outside = outside;
    // Results outside the bins belong to the sample too, so the expected counts below are shares
    // of the full total.
    fit.results = outside;
    for (const long long count : observed)
        fit.results += count;
    const long long inside = fit.results - outside;

    QList<double> expected;
    expected.reserve(probabilities.size());
    for (const double p : probabilities)
        expected.append(p * static_cast<double>(fit.results));
    fit.pools = pool(observed, expected);

    // The pools' expected counts are tied to the total, which costs one degree. With no pools this
    // is -1, so later checks ask for at least 1.
    fit.degreesOfFreedom = static_cast<int>(fit.pools.size()) - 1;
    for (const Pool& p : fit.pools) {
        const double difference = static_cast<double>(p.observed) - p.expected;
        fit.chiSquare += difference * difference / p.expected;
    }
    if (outside > 0) {
        // A result the rule cannot give settles the question whatever the rest shows.
        fit.chiSquare = std::numeric_limits<double>::infinity();
        fit.pValue = 0;
        fit.judged = fit.results > 0;
        return fit;
    }
    // The p-value is worked out even for a sample too small to judge; a single pool leaves nothing
    // to compare and keeps p at 1.
    fit.judged = inside >= kMinimumResults && fit.degreesOfFreedom >= 1;
    fit.pValue = fit.degreesOfFreedom >= 1 ? chiSquarePValue(fit.chiSquare, fit.degreesOfFreedom) : 1.0;
    return fit;
}

double upperGammaQ(double a, double x)
{
    // Also keeps log(0) out of both expansions.
    if (x <= 0)
        return 1.0;
    if (std::isinf(x))
        return 0.0;
    if (x < a + 1.0)
        return 1.0 - lowerGammaSeries(a, x);
    return upperGammaFraction(a, x);
}

double chiSquarePValue(double x, int degreesOfFreedom)
{
    // For 2 degrees and x = 4.6 this is Q(1, 2.3) = e^-2.3, about 0.10.
    return upperGammaQ(degreesOfFreedom / 2.0, x / 2.0);
}

QString verdict(const Fit& fit)
{
    if (!fit.judged)
        return QStringLiteral("too few results to judge");
    if (fit.outside > 0)
        return QStringLiteral("unusual: the rules cannot give %1 of these results")
            .arg(QLocale().toString(fit.outside));
    if (fit.pValue >= kUnusualBelow)
        return QStringLiteral("nothing unusual in these %1 results").arg(QLocale().toString(fit.results));
    constexpr double kRarest = 1e15;
    // Tested by multiplying, so a p-value that has sunk to 0 ends here and never reaches the
    // division below.
    if (fit.pValue * kRarest < 1)
        return QStringLiteral("unusual: this happens by chance less than once in %1 sessions")
            .arg(QLocale().toString(kRarest, 'f', 0));
    return QStringLiteral("unusual: this happens by chance about once in %1 sessions").arg(roughly(1.0 / fit.pValue));
}
} // namespace GoodnessOfFit
