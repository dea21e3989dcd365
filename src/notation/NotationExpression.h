// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notation/NotationTerm.h"

#include <QString>

#include <cstdint>
#include <vector>

// Dice notation ("2d6+3", "4d6kh3", "6d10>=7", "6x 4d6kh3") read into an
// expression tree and checked against its limits, before anything is rolled.

namespace Notation {
/// A node of the expression tree.
struct Node
{
    enum class Kind : std::uint8_t { Number, Dice, Negate, Add, Subtract, Multiply, Divide };

    Kind kind = Kind::Number;
    qint64 number = 0; // Number: its value
    int term = -1;     // Dice: index into Expression::terms
    int left = -1;     // operands by index into Expression::nodes; Negate has only `left`
    int right = -1;
    qint64 minimum = 0; // the smallest and largest value the node can give
    qint64 maximum = 0;
    int position = 0; // the characters the node was read from
    int length = 0;
};

/// A checked expression. Every value any part of it can take lies within
/// ±kMaxMagnitude, no divisor can be 0 and no term breaks a limit.
struct Expression
{
    QString text;          // as typed, blanks at its ends dropped
    bool repeated = false; // "6x ..." or "6#..."
    int repeats = 1;
    std::vector<DiceTerm> terms; // in the order they were typed, which is the order they are rolled
    std::vector<Node> nodes;
    int root = -1;
    /// The smallest and largest total of one repetition. Exact, except for a
    /// drop over exploding dice ("dh", "dl" with "!"), where it is a bound.
    qint64 minimum = 0;
    qint64 maximum = 0;
};

/// What parse() gives: an expression, or why there is none.
struct Parsed
{
    Expression expression;
    QString error;         // empty when the text was read; else "what: why", e.g. "2d0: a die needs at least one side"
    int errorPosition = 0; // the characters of the text the error is about, from 0
    int errorLength = 0;

    bool ok() const { return error.isEmpty(); }
};

/// Reads `text`: `NdS` (N 1 when left out, `d%` = d100, `w` for `d`, any case),
/// whole numbers, `+ - * /` (`/` rounds down), parentheses, unary minus; after
/// a term `khN klN dhN dlN kN` (N 1 when left out), `!` `!!` with an optional
/// comparison (`!` alone: the highest face), `rN` `r<N` ... `roN` (reroll once),
/// successes `>=N >N <=N <N =N`, failures `fN f<N` ...; a leading `Nx ` or `N#`
/// repeats the whole. Blanks may stand between any two of these.
Parsed parse(const QString& text);

/// The expression written in one normal form: lower case, no blanks, `d%` as
/// `d100`, each term's modifiers in the order they apply, only the parentheses
/// needed. `withRepeats` puts "6x " in front of a repeated expression.
QString canonical(const Expression& expression, bool withRepeats = true);

/// The number of dice the expression rolls before explosions, every repetition counted.
int diceRolled(const Expression& expression);
} // namespace Notation
