// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/WeaponContent.h"

namespace WeaponContent {
// Primary abilities give their radius in feet; extraordinary powers give ranges in
// yards (the fly speed of entry 6 excepted), their uses per day and, where they last,
// their duration per use. Every power states what it grants, except where its
// wording is fixed: "Charm person on contact" and "Heal" name no duration or amount,
// which the referee's own rules for those spells supply.
const std::array<const char*, 10> kPrimaryAbilities = {
    "Detect elevator/shifting rooms/walls in a 10-foot radius",
    "Detect running water in a 20-foot radius",
    "Detect traps of large size in a 10-foot radius",
    "Detect poison in food and drink in a 5-foot radius",
    "Detect undead creatures in a 30-foot radius",
    "Detect footprints less than a day old in a 15-foot radius",
    "Detect magic in a 10-foot radius",
    "Detect gems and precious metals in a 20-foot radius",
    "Detect invisible objects in a 10-foot radius",
    "Locate object in a 120-foot radius",
};

const std::array<const char*, 14> kPowers = {
    "Charm person on contact - 3 times/day",
    "Speak with animals, 30 yards range - 3 times/day, 1 turn per use",
    "Darkvision, 20 yards range - 1 hour/day",
    "Water walking - 2 times/day, 1 turn per use",
    "Shield of force, -4 to attacks against the wielder - 1 time/day, 5 rounds per use",
    "Fly, 120 feet/turn - 1 hour/day",
    "Heal - 1 time/day",
    "Find the way out of a maze, the wielder knows the shortest way out - 1 time/day, 1 hour per use",
    "Silence, 5 yards radius centred on the wielder - 2 times/day, 1 turn per use",
    "Cure blindness on contact - 1 time/day",
    "Spider climb - 3 times/day, 1 turn per use",
    "Telepathy, 60 yards range - 2 times per day",
    "Stone shape, 1 cubic yard - 1 time/day",
    "X-ray vision, 40 yards range - 2 times/day, 1 turn per use",
};

const char* const kPlayerChoosesPower = "Player may chose one power";
const char* const kPlayerChoosesAbility = "Player may chose one ability";

const std::array<const char*, 10> kPurposes = {
    "Defeat/slay diametrically opposed alignment",
    "Defeat priests (of particular type)",
    "Defeat fighters",
    "Defeat wizards",
    "Defeat thiefs",
    "Defeat bards",
    "Overthrow law and/or chaos",
    "Defeat good and/or evil",
    "Defeat nonhuman monsters",
    "Other",
};

const std::array<const char*, 7> kPurposePowers = {
    "Blindness for 2d6 rounds",
    "Confusion for 2d6 rounds",
    "Disintigrate",
    "Fear for 1d4 rounds",
    "Slowness, half move and half attacks, for 2d4 rounds",
    "Paralysis for 1d4 rounds",
    "Sleep for 1d6 rounds",
};
} // namespace WeaponContent
