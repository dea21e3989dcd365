// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

/// One situation of the modifier sheet: its box, caption, the modifier it
/// adds while ticked, and the place of its box (twips).
struct SituationModifier
{
    // The window builds the box under this name and finds it again by it, so it must be unique and
    // match the name in the tab order.
    const char* name;
    const char* caption;
    // Signed: ticking adds it and clearing subtracts it, so s1 (-6) and s14 (+3) together give -3.
    int modifier;
    // The columns start at 240, 3000 and 5760, which leaves 260 twips between boxes 2500 wide.
    int left;
    int top;
};

// The window keeps its boxes in this order and looks a modifier up by row. The number of rows must
// equal the size of the window's array, which a static_assert there checks.
inline constexpr std::array<SituationModifier, 25> kSituationModifiers = {{
    {"s1", "Abandoned by friends", -6, 240, 360},
    {"s2", "Creature lost 25% of his hp*", +1, 240, 720},
    {"s3", "Creature lost 50% of its hp*", -4, 240, 1080},
    {"s4", "Creature is chaotic", -1, 240, 1440},
    {"s5", "Creature is fighting hated enemy", +4, 240, 1800},
    {"s6", "Creature is lawful", +1, 240, 2160},
    {"s7", "Creature was surprised", -2, 240, 2520},
    {"s8", "Creatures are fighting wizards or magic-using foes", -2, 240, 2880},
    {"s9", "Creatures with 1/2 HD or less", -2, 240, 3240},
    {"s10", "Creatures with greater than 1/2 HD, but less than 1", -1, 3000, 360},
    {"s11", "Creatures with 4 to 8+ HD", +1, 3000, 720},
    {"s12", "Creatures with 9 to 14+ HD", +2, 3000, 1080},
    {"s13", "Creatures with 15 or more HD", +3, 3000, 1440},
    {"s14", "Defending home", +3, 3000, 1800},
    {"s15", "Defensive terain advantage", +1, 3000, 2160},
    {"s16", "Each additional check required in round**", -1, 3000, 2520},
    {"s17", "Leader is of different alignment", -1, 3000, 2880},
    {"s18", "Most powerful ally killed", -4, 5760, 360},
    {"s19", "NPC has been favored", +2, 5760, 720},
    {"s20", "NPC has been poorly treated", -4, 5760, 1080},
    {"s21", "No enemy slain", -2, 5760, 1440},
    {"s22", "Outnumbered 3 or more to 1", -4, 5760, 1800},
    {"s23", "Outnumber openent 3 or more to 1", +2, 5760, 2160},
    {"s24", "Unable to affect oppeonet***", -8, 5760, 2520},
    {"s25", "Wizard or magic-using creature on same side", +2, 5760, 2880},
}};

/// Size of every situation's check box (twips).
inline constexpr int kSituationWidth = 2500;
inline constexpr int kSituationHeight = 372;
