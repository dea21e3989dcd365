// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <span>

// The generator's tables as rows. Each range table is read the same way: in
// ascending order, every row whose threshold the value exceeds (strictly)
// overwrites the result, so the last such row wins; a value that exceeds no
// threshold leaves the field as it was.

namespace WeaponTables {
struct TextRow
{
    double above;
    const char* text;
};

/// What a roll of primary slots 1-3 does.
enum class PrimaryKind {
    Entry,     // the slot shows an ability
    RollTwice, // the partner slot gets a roll, the slot a fresh roll of 1-91
    Power,     // the slot and its partner stay empty, the power slot of the same number gets a roll
};

struct PrimaryRow
{
    double above;
    PrimaryKind kind;
    int entry; // index into WeaponContent::kPrimaryAbilities, for Entry rows
};

/// A row naming a content entry by index. Tables whose rows give the entries
/// in order, row k entry k, are written as their thresholds alone.
struct EntryRow
{
    double above;
    int entry;
};

/// A range row that yields an intelligence score.
struct ScoreRow
{
    double above;
    int score;
};

/// Communication by intelligence score.
struct CommunicationRow
{
    int intelligence;
    const char* text;
};

/// Marks the power table's player's-choice row.
inline constexpr int kPlayerChoice = -1;

inline constexpr std::array<ScoreRow, 6> kIntelligence = {{
    {0, 12},
    {34, 13},
    {60, 14},
    {79, 15},
    {91, 16},
    {97, 17},
}};

inline constexpr std::array<CommunicationRow, 6> kCommunication = {{
    {12, "Communication Semi - empathy"},
    {13, "Communication Empathy"},
    {14, "Communication Speech"},
    {15, "Communication Speech"},
    {16, "Communication Speech"},
    {17, "Communication Speech and Telepathy"},
}};

inline constexpr std::array<TextRow, 9> kAlignment = {{
    {0, "Alignment Chaotic Good"},
    {5, "Alignment Chaotic Neutral"},
    {15, "Alignment Chaotic Evil"},
    {20, "Alignment Neutral Evil"},
    {25, "Alignment Lawful Evil"},
    {30, "Alignment Lawful Good"},
    {55, "Alignment Lawful Neutral"},
    {60, "Alignment Neutral (absolute)"},
    {80, "Alignment Neutral Good"},
}};

inline constexpr std::array<TextRow, 6> kLanguages = {{
    {0, "# of languages:  1"},
    {40, "# of languages:  2"},
    {70, "# of languages:  3"},
    {85, "# of languages:  4"},
    {95, "# of languages:  5"},
    {99, "# of languages:  6"},
}};

inline constexpr std::array<TextRow, 6> kSwordType = {{
    {0, "Two-Handed Sword"},
    {1, "Bastard Sword"},
    {5, "Short Sword"},
    {10, "Broad Sword"},
    {20, "Scimitar"},
    {30, "Long Sword"},
}};

inline constexpr std::array<TextRow, 6> kEnchantment = {{
    {0, "-1"},
    {2, "+1"},
    {10, "+2"},
    {14, "+3"},
    {17, "+4"},
    {19, "+5"},
}};

/// Primary slots 1-3.
inline constexpr std::array<PrimaryRow, 12> kPrimary = {{
    {0, PrimaryKind::Entry, 0},
    {11, PrimaryKind::Entry, 1},
    {22, PrimaryKind::Entry, 2},
    {33, PrimaryKind::Entry, 3},
    {44, PrimaryKind::Entry, 4},
    {55, PrimaryKind::Entry, 5},
    {66, PrimaryKind::Entry, 6},
    {77, PrimaryKind::Entry, 7},
    {82, PrimaryKind::Entry, 8},
    {87, PrimaryKind::Entry, 9},
    {92, PrimaryKind::RollTwice, 0},
    {98, PrimaryKind::Power, 0},
}};

/// Primary slots 4-6: the thresholds of the entry rows only, the last reaching to 100.
inline constexpr std::array<double, 10> kPartnerPrimary = {0, 11, 22, 33, 44, 55, 66, 77, 82, 87};

inline constexpr std::array<EntryRow, 15> kPowers = {{
    {0, 0},
    {7, 1},
    {15, 2},
    {22, 3},
    {28, 4},
    {34, 5},
    {41, 6},
    {47, 7},
    {54, 8},
    {61, 9},
    {67, 10},
    {75, 11},
    {81, 12},
    {88, 13},
    {97, kPlayerChoice},
}};

/// Special purposes, entries 1-10 in order.
inline constexpr std::array<double, 10> kPurpose = {0, 10, 20, 30, 40, 50, 55, 65, 75, 95};

/// Special purpose powers, entries 1-7 in order.
inline constexpr std::array<double, 7> kPurposePower = {0, 10, 20, 30, 40, 50, 55};

/// The last row of `rows` whose threshold `value` exceeds, or nullptr.
template <class Row> const Row* lastRowAbove(std::span<const Row> rows, double value)
{
    const Row* hit = nullptr;
    for (const Row& row : rows)
        if (value > row.above)
            hit = &row;
    return hit;
}

/// The index of the last threshold that `value` exceeds; -1 when it exceeds none.
int lastIndexAbove(std::span<const double> thresholds, double value);

/// The text of the last row whose threshold `value` exceeds; `current` when none does.
QString lookUpText(std::span<const TextRow> rows, double value, const QString& current);

/// The intelligence score for `roll`; `current` when no threshold is exceeded.
int intelligenceFor(double roll, int current);

/// "Intelligence:  12" ... "Intelligence:  17" (two blanks); "Intelligence" for
/// a score of 0, which stands for not rolled yet.
QString intelligenceText(int score);

/// The communication for an intelligence score; `current` for any other score.
QString communicationFor(int intelligence, const QString& current);

/// Primary ability entry `entry` (0-9).
QString primaryAbility(int entry);

/// The ability shown by primary slots 4-6 for `roll`; `current` for rolls of 0 or less.
QString partnerAbilityFor(double roll, const QString& current);

/// The power shown for `roll` in power slots 1-3 (`firstThree`) or 4-6, the
/// player's-choice text of the slot's half for 98-100; `current` for rolls of 0 or less.
QString powerFor(double roll, bool firstThree, const QString& current);

/// The special purpose for `value`; `current` for values of 0 or less.
QString purposeFor(double value, const QString& current);

/// The special purpose power for `value`; `current` for values of 0 or less.
QString purposePowerFor(double value, const QString& current);

/// The content tables whose texts a game master may keep in words of their own.
enum class TextTable { PrimaryAbilities, Powers, Purposes, PurposePowers, Alignments, SwordTypes };

/// The game master's own text for entry `entry` (from 0) of a content table,
/// empty where the built-in text stands. The house rules, which stand above
/// this folder, set it; the texts above follow it.
using HouseTextLookup = std::function<QString(TextTable table, int entry)>;
void setHouseTexts(HouseTextLookup lookup);

/// True when `text` is one of the house texts in use.
bool isHouseText(const QString& text);
} // namespace WeaponTables
