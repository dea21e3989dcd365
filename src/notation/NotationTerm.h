// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The limits of the notation and its dice terms, apart from the expressions
// that hold them, so that the faces a term can show are worked out below both.
namespace Notation {
/// The longest text read, in characters.
inline constexpr int kMaxLength = 200;
/// Dice one expression rolls before explosions, every repetition counted.
inline constexpr int kMaxDice = 1000;
/// Dice of one term ("1000d6").
inline constexpr int kMaxCount = 1000;
inline constexpr int kMaxSides = 1000000;
inline constexpr int kMaxRepeats = 100;
/// New dice (or, compounding, added rolls) one die's explosions make at most.
inline constexpr int kMaxExplosions = 100;
/// Rerolls of one die shown at most: past them its face is drawn at once among
/// the faces that are not rerolled, which is the same chance for each.
inline constexpr int kMaxRerolls = 100;
/// The largest magnitude a number, or any part of an expression, may reach.
inline constexpr qint64 kMaxMagnitude = 1000000000000000;

/// How a die's face is compared with a number.
enum class Compare : std::uint8_t { Equal, Greater, GreaterOrEqual, Less, LessOrEqual };

struct Condition
{
    Compare compare = Compare::Equal;
    qint64 value = 0;

    bool matches(qint64 face) const
    {
        switch (compare) {
        case Compare::Equal:
            return face == value;
        case Compare::Greater:
            return face > value;
        case Compare::GreaterOrEqual:
            return face >= value;
        case Compare::Less:
            return face < value;
        case Compare::LessOrEqual:
            return face <= value;
        }
        return false;
    }
};

/// Which dice of a term count towards its value.
enum class Selection : std::uint8_t { All, KeepHighest, KeepLowest, DropHighest, DropLowest };
/// Separate: a new die of its own; Compound: a roll added to the same die.
enum class Explosion : std::uint8_t { None, Separate, Compound };
enum class Reroll : std::uint8_t { None, WhileMatching, Once };

/// One dice term, "NdS" and its modifiers. They apply in one order whatever
/// order they were typed in: reroll, explode, keep or drop, count successes.
struct DiceTerm
{
    int count = 1;
    int sides = 6;
    Reroll reroll = Reroll::None;
    std::vector<Condition> rerollOn; // any of them matching rerolls the die
    Explosion explosion = Explosion::None;
    Condition explodeOn;
    Selection selection = Selection::All;
    int selected = 0; // how many dice are kept or dropped
    bool countsSuccesses = false;
    Condition success;
    bool countsFailures = false; // each failure takes one off the count
    Condition failure;
    QString text;     // as typed
    int position = 0; // of its first character in the text read, from 0

    bool rerolls(qint64 face) const
    {
        for (const Condition& condition : rerollOn) {
            if (condition.matches(face))
                return true;
        }
        return false;
    }
    /// True when the term's value is a count of successes (less failures), not a sum.
    bool counts() const { return countsSuccesses || countsFailures; }
};
} // namespace Notation
