// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <compare>

// Effects graded as a referee weighs them, so that a band of a critical-hit
// table can be held against the band beneath it: the tables' own ordering is
// checked by it, and a game master's own text can be too.

namespace EffectGrading {
// How a referee reads an effect, clause by clause: the worst outcome (killed,
// dying, 0 hit points, unconscious, no move, the fractions of move from 1/4 to
// 2/3, any other effect), the bleeding grade, the stun, the knockdown, the save
// vs. death or retreat, for each kind of attack how long and how hard it is
// hindered, and each lasting loss on its own: the hand (weapon or shield
// dropped, arm useless), speech and every ability. A text is read twice: for an
// armoured target, without its last clause "; if no armor, also ...", and for
// an unarmoured one, with it.
enum Outcome {
    NoEffect,
    Penalty,
    TwoThirdsMove,
    HalfMove,
    ThirdMove,
    QuarterMove,
    NoMove,
    Unconscious,
    ZeroHitPoints,
    Dying,
    Killed,
};

// How one kind of attack is hindered: first the lasting part (1: -2 until
// healed, 2: -4 until healed, 3: none until healed, 6: none for good), then the
// worst of the first rounds. A lasting penalty outweighs any number of rounds
// without attacks.
struct Hindrance
{
    int lasting = 0;
    int early = 0;
    auto operator<=>(const Hindrance&) const = default;
};

inline const std::array<QString, 6> kAttackKinds = {QStringLiteral("weapon"), QStringLiteral("claw"),
                                                    QStringLiteral("bite"),   QStringLiteral("tail"),
                                                    QStringLiteral("gaze"),   QStringLiteral("breath")};

inline const std::array<QString, 3> kAbilities = {QStringLiteral("Int"), QStringLiteral("Wis"), QStringLiteral("Cha")};

// What the hand struck still does: 1 drops what it holds, 2 hangs useless until healed.
enum Hand {
    HandUnhurt,
    Dropped,
    Useless,
};

struct Reading
{
    int outcome = NoEffect;
    int bleeding = 0;
    int stun = 0;
    bool knockdown = false;
    bool save = false;
    std::array<Hindrance, kAttackKinds.size()> attacks{};
    int hand = HandUnhurt;
    int speech = 0;                                   // 1: cannot speak, 2: nor cast spells
    std::array<int, kAbilities.size()> abilityLoss{}; // 1: 1 point, 2: 1d3, 3: 1d4, for good
    bool partLostForGood = false;                     // a part severed, cut off, lost or destroyed whole
};

/// The reading of one effect text (lower case) for one kind of target.
Reading readEffect(const QString& text);

/// The clauses in which `reading` is milder than `below`, the band beneath it,
/// in words ("bleeding", "stun", "claw attacks"); empty when it is not milder.
QStringList easedClauses(const Reading& reading, const Reading& below);

/// The text as an armoured and as an unarmoured target suffer it: without its
/// last clause "; if no armor, also ...", and with it.
std::array<Reading, 2> readingsOf(const QString& fullText);
} // namespace EffectGrading
