// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The exact distributions the program's rolls follow, for an ideal uniform
// source: what a long run of each roll gives, value by value.

namespace Distributions {
/// One value a roll can give and its probability.
struct Outcome
{
    int value = 0;
    QString label;
    double probability = 0;
};

/// The outcomes of a roll in ascending order; the probabilities sum to 1.
using Distribution = QList<Outcome>;

/// RoundedRoll(n, b): b ... b + n, the inner values 1/n each, the two ends 1/(2n).
/// n = 0 gives b alone.
Distribution roundedRoll(int n, int b);

/// FlooredRoll(n, b): b ... b + n - 1, each 1/n; for n < 0, b + n ... b - 1,
/// each 1/|n|; for n = 0, b alone.
Distribution flooredRoll(int n, int b);

/// One result of the dice roller: FlooredRoll(N x S - N + 1, N) moved by the
/// bonus total minus the penalty total, each value equally likely: N + P - M
/// ... N x S + P - M for the usual settings; zero or negative sides or dice
/// give what FlooredRoll gives for their count. Empty beyond the roll's own range.
Distribution diceResult(int dice, int sides, int bonusTotal, int penaltyTotal);

/// The critical hit's location roll, 1 ... 10, the ends half as likely.
Distribution hitLocation();

/// The severity roll for weapon size 0 (smaller, 1 ... 6), 1 (equal, 2 ... 8),
/// 2 (one larger, 2 ... 12) or 3 (two or more larger, 2 ... 16); empty for any other.
Distribution severity(int weaponSize);

/// The morale roll, 2 ... 20, each 1/19.
Distribution moraleRoll();

/// The chance that a morale check against `target` succeeds (the roll is at
/// most the target): 0 for targets below 2, 1 for 20 and above.
double moraleSuccessChance(int target);

/// The weapon's intelligence, 12 ... 17, from its roll of 1 ... 100.
Distribution weaponIntelligence();

/// The weapon's alignment from its roll of 1 ... 100: one outcome per row of
/// the alignment table, value = row index, label = the alignment's name.
Distribution weaponAlignment();

/// The number of extraordinary powers a generated weapon has, 0 ... 6. The
/// generator draws its slots in passes until no two slots agree, and a pass
/// it rejects leaves its power rolls to the next, so no closed form gives
/// these chances: they are the shares of a reference run of the generator
/// itself (kPowersReferenceRun weapons from a fixed seed), each within a
/// few hundred-thousandths of the true chance.
Distribution weaponPowers();
/// How many weapons the reference run of weaponPowers() generated.
inline constexpr long long kPowersReferenceRun = 100'000'000;

/// The row of the alignment table a roll of 1 ... 100 lands on; -1 for none.
int alignmentRow(double roll);
} // namespace Distributions
