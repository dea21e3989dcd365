// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notation/NotationExpression.h"

#include <QString>

#include <vector>

// The exact distribution of a dice-notation expression for an ideal uniform
// source, computed, not simulated: sums by convolution, keep and drop by order
// statistics, rerolls and explosions exactly up to their caps, successes per
// die, arithmetic over independent parts.

namespace Notation {
/// No distribution with more values than this is given.
inline constexpr int kMaxDistributionValues = 100000;

struct Outcome
{
    qint64 value = 0;
    double probability = 0;
};

struct Distribution
{
    QString error;    // the expression's error (as Parsed::error)
    QString tooLarge; // why no exact distribution is given, e.g. "the exact distribution has more than 100000 values"
    std::vector<Outcome> outcomes; // ascending by value, each with a probability above 0; they sum to 1

    bool ok() const { return error.isEmpty() && tooLarge.isEmpty(); }
};

/// The distribution of one repetition of `expression` (a repeated expression
/// is one group of that many results). Every outcome the roller can give
/// appears, down to the least likely (a probability too small for a double,
/// below about 1e-308, drops out). Where the distribution, or that of any
/// part of the expression, has more than kMaxDistributionValues values,
/// spreads over more than a million numbers or would take more work than a
/// fixed budget (about 100 ms on a desktop computer; counted in operations,
/// so the answer is the same on every machine), `tooLarge` says so instead.
Distribution distribution(const Expression& expression);

/// The distribution of the expression `text` reads; its error if it reads none.
Distribution distribution(const QString& text);
} // namespace Notation
