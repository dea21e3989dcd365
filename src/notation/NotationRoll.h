// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notation/NotationExpression.h"

#include <QString>

#include <functional>
#include <vector>

// Rolling a dice-notation expression: every die is one even draw from the
// program's one random source.

namespace Notation {
/// One die as it lies after its term's modifiers.
struct Die
{
    qint64 value = 0;          // its face; a compounded die's total
    std::vector<int> rerolled; // faces rolled first and rerolled away, in order
    std::vector<int> parts;    // a compounded die's rolls, in order; empty when it did not explode
    bool dropped = false;      // left out by a keep or drop
    bool exploded = false;     // its face exploded: the next die (or, compounded, its next roll) came of it
    bool added = false;        // rolled because the die before it exploded
    bool capped = false;       // its face would have exploded again past the cap
    bool success = false;      // kept, and matches the term's success comparison
    bool failure = false;      // kept, and matches the term's failure comparison
};

/// One dice term as rolled: its dice in the order they were rolled (each new
/// die of an explosion right after the die that made it) and its value, the
/// sum of the kept dice or the successes less the failures.
struct TermRoll
{
    int term = 0; // index into Expression::terms
    std::vector<Die> dice;
    qint64 value = 0;
    bool capped = false; // some die's explosions reached kMaxExplosions
};

/// One roll of the whole expression.
struct Repetition
{
    std::vector<TermRoll> terms; // in the order of Expression::terms
    qint64 total = 0;
};

/// A roll, or why there is none (then nothing was drawn).
struct Roll
{
    Expression expression;
    QString error; // as Parsed::error
    int errorPosition = 0;
    int errorLength = 0;
    std::vector<Repetition> repetitions; // one, or one per repeat

    bool ok() const { return error.isEmpty(); }
    /// The total of the (first) repetition.
    qint64 total() const { return repetitions.empty() ? 0 : repetitions.front().total; }
    /// True when some die's explosions reached the cap.
    bool capped() const;
};

/// Draws one whole number 1 ... count, each equally likely.
using Draw = std::function<int(int count)>;

/// Parses `text` and, when it is an expression, reseeds the shared random
/// source once and rolls it; on an error nothing is reseeded or drawn.
Roll roll(const QString& text);

/// Rolls a parsed expression with `draw` for every face (terms in the order
/// typed, each die's rerolls and explosions before the next die), without a
/// reseed. roll(text) passes the shared random source's even draw.
Roll roll(const Expression& expression, const Draw& draw);
} // namespace Notation
