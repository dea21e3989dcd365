// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Conversions.h"

#include <QString>

#include <array>

/// The texts of one roll as the dice roller's boxes hold them.
struct DiceEntries
{
    QString dice;    // number of dice
    QString sides;   // number of sides on each die
    QString bonus;   // added per die
    QString penalty; // taken off per die
    QString shown;   // how many results to show, "1" ... "12"; any other text shows all twelve
};

/// The twelve result texts, first to last; those beyond the number shown are empty.
using DiceResults = std::array<QString, 12>;

/// The texts of the number-of-results list, in list order; entry k shows k + 1 results.
inline constexpr std::array<const char*, 12> kShownChoices = {"1", "2", "3", "4",  "5",  "6",
                                                              "7", "8", "9", "10", "11", "12"};

/// One roll of the dice roller: reseeds the random source, then draws twelve
/// results, each one uniform draw over the totals N ... N x S of N dice of S
/// sides (not a sum of single dice), moved by the bonus total P minus the
/// penalty total M. N and S are the whole numbers the texts round to; P and M
/// are the number of dice as typed times the per-die bonus or penalty, rounded.
/// Result 1 is written as an integer, results 2 to 12 as single reals.
/// Throws TypeMismatch or Overflow (ConversionError) when a text is not a
/// number, a value leaves -32768 ... 32767 (N, S, P, M, the number of totals
/// N x S - N + 1 or any step of it, result 1); nothing is returned then.
DiceResults rollDice(const DiceEntries& entries);
