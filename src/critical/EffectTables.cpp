// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/EffectTables.h"

#include "critical/EffectTexts.h"

#include <array>
#include <cstdint>
#include <span>

namespace {
using enum WeaponType;
using enum TargetKind;
using enum BodyRegion;

// Lowest severity of each column of a table row; from 13 up is one column.
constexpr std::array<Integer, 11> kColumnLowest = {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

// One table per weapon type, target kind and region: the effect text number of
// each column. A tail row has fewer bands (1-5, 6, 7-8, 9-10, 11, 12, 13 up) and
// repeats a band's number over the columns that it spans.
struct EffectTable
{
    // A row is filled by position, so its initialisers follow the order of these fields. Weapon,
    // target and region together are the key, and the rows of kEffectTables hold each combination
    // once.
    WeaponType weapon;
    TargetKind target;
    BodyRegion region;
    // Effect text numbers count from 1, which leaves 0 free to mean that there is no entry. The
    // size follows kColumnLowest: a row with too many numbers does not compile, but one with too
    // few is filled up with zeros, and effectEntry would then return 0 for those columns.
    std::array<std::uint16_t, kColumnLowest.size()> entries;
};

// clang-format off
constexpr EffectTable kEffectTables[] = {
    {Slashing, Humanoid, Leg, {  1,   2,   3,   4,   5,   6,   7,   8,   9,  10,  11}},
    {Slashing, Humanoid, Abdomen, {  1,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21}},
    {Slashing, Humanoid, Torso, {  1,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31}},
    {Slashing, Humanoid, Arm, {  1,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41}},
    {Slashing, Humanoid, Head, {  1,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51}},

    {Slashing, Animal, Leg, {  1,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61}},
    {Slashing, Animal, Tail, {  1,   1,   1,  62,  63,  63,  64,  64,  65,  66,  67}},
    {Slashing, Animal, Abdomen, {  1,  12,  68,  69,  70,  71,  72,  73,  74,  75,  76}},
    {Slashing, Animal, Torso, {  1,  22,  77,  78,  79,  28,  80,  81,  82,  30,  31}},
    {Slashing, Animal, Head, {  1,  42,  83,  84,  85,  86,  87,  88,  89,  50,  51}},

    {Slashing, Monster, Leg, {  1,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61}},
    {Slashing, Monster, Tail, {  1,   1,   1,  62,  63,  63,  90,  90,  91,  92,  93}},
    {Slashing, Monster, Abdomen, {  1,  12,  94,  69,  95,  96,  72,  97,  98,  75,  76}},
    {Slashing, Monster, Torso, {  1,  22,  99, 100,  79, 101,  80, 102, 103,  30,  31}},
    {Slashing, Monster, Head, {  1, 104, 105,  84, 106, 107, 108, 109,  89,  50,  51}},

    {Piercing, Humanoid, Leg, {  1, 110,   2, 111,   5, 112, 113, 114, 115, 116, 117}},
    {Piercing, Humanoid, Abdomen, {  1,  12, 118, 119,  15,  16,  17, 120,  19,  20,  21}},
    {Piercing, Humanoid, Torso, {  1,  22, 121, 122, 123,  26, 124,  81,  29,  30,  31}},
    {Piercing, Humanoid, Arm, {  1,  32,  33,  34, 125, 126, 127,  38, 128, 129, 130}},
    {Piercing, Humanoid, Head, {  1,  42,  43, 131, 132,  46,  47, 133,  49,  50,  51}},

    {Piercing, Animal, Leg, {  1,  52,  53, 134,  55, 135, 136, 137,  59, 138, 139}},
    {Piercing, Animal, Tail, {  1,   1,   1,  62,  63,  63, 140, 140, 141, 142, 143}},
    {Piercing, Animal, Abdomen, {  1,  12,  68, 144, 145, 146,  72,  73,  74,  75,  76}},
    {Piercing, Animal, Torso, {  1,  22,  77, 147, 148, 149, 150, 151, 152,  30,  31}},
    {Piercing, Animal, Head, {  1, 153,  83, 154, 106, 155, 156, 109,  89,  50,  51}},

    {Piercing, Monster, Leg, {  1,  52,  53,  54, 157, 158, 136, 159, 160, 138, 161}},
    {Piercing, Monster, Tail, {  1,   1,   1,  62, 162, 162, 163, 163, 164, 165, 166}},
    {Piercing, Monster, Abdomen, {  1,  12, 167, 168, 169,  98, 170,  97,  98,  75,  76}},
    {Piercing, Monster, Torso, {  1,  22,  99, 100, 148, 171, 172, 173, 103,  30,  31}},
    {Piercing, Monster, Head, {  1, 104, 105, 174, 175, 107, 176, 109,  89,  50,  51}},

    {Blunt, Humanoid, Leg, {  1, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186}},
    {Blunt, Humanoid, Abdomen, {  1, 187, 188, 119, 189, 190, 191, 192, 193, 194, 195}},
    {Blunt, Humanoid, Torso, {  1, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205}},
    {Blunt, Humanoid, Arm, {  1, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215}},
    {Blunt, Humanoid, Head, {  1, 187, 216, 217, 218, 219, 220, 221, 222, 223, 224}},

    {Blunt, Animal, Leg, {  1, 177, 225, 226, 227, 228, 229, 230, 231, 232, 233}},
    {Blunt, Animal, Tail, {  1,   1,   1, 234, 235, 235, 236, 236, 237, 238, 239}},
    {Blunt, Animal, Abdomen, {  1, 187, 188, 240, 189, 241, 242, 192, 243, 194, 195}},
    {Blunt, Animal, Torso, {  1, 196, 197, 244, 245, 200, 246, 247, 248, 204, 205}},
    {Blunt, Animal, Head, {  1, 187, 249, 250, 251, 252, 253, 254, 255, 256, 224}},

    {Blunt, Monster, Leg, {  1, 177, 257, 258, 259, 260, 261, 230, 262, 263, 264}},
    {Blunt, Monster, Tail, {  1,   1,   1, 234, 265, 265, 236, 236, 266, 267, 268}},
    {Blunt, Monster, Abdomen, {  1, 269, 270, 271, 189, 272, 273, 192, 243, 194, 195}},
    {Blunt, Monster, Torso, {  1, 196, 274, 275, 245, 276, 277, 247, 248, 204, 205}},
    {Blunt, Monster, Head, {  1, 269, 278, 279, 280, 281, 282, 283, 222, 256, 224}},
};
// clang-format on

const EffectTable* tableFor(WeaponType weapon, TargetKind target, BodyRegion region)
{
    // With no combination repeated, the first match is the only one and the order of the rows does
    // not matter here. The pointer refers to a constant with static lifetime, so callers may keep
    // it.
    for (const EffectTable& table : kEffectTables)
        if (table.weapon == weapon && table.target == target && table.region == region)
            return &table;
    // Some combinations have no row, such as an arm of an animal or a tail of a humanoid, so
    // callers must check for null.
    return nullptr;
}
} // namespace

// Reads the row's columns directly, while effectBand goes through the merged bands of
// effectTables. Both come from kEffectTables, so the entry of the band that effectBand picks is
// the number returned here.
int effectEntry(WeaponType weapon, TargetKind target, Integer location, Integer severity)
{
    if (location < 1 || severity < 1)
        return 0;
    const EffectTable* table = tableFor(weapon, target, bodyRegion(target, location));
    if (!table)
        return 0;
    // The first column starts at 1 and severity is at least 1 by now, so the loop always replaces
    // this 0.
    int entry = 0;
    // The last column whose lowest severity is reached wins, which works only while kColumnLowest
    // ascends. Slashing against a humanoid leg at severity 7 passes the columns for 1, 4, 5, 6 and
    // 7 and ends on text 5; severity 3 stays in the first column with text 1, and severity 20 ends
    // in the last with text 11.
    for (std::size_t column = 0; column < kColumnLowest.size(); ++column)
        if (severity >= kColumnLowest[column])
            entry = table->entries[column];
    return entry;
}

namespace {
// Hands out a reference to the one stored lookup, so that setHouseEffects replaces the same object
// that houseText calls. As a local static it is built on first use, and is therefore ready even if
// another static object's constructor asks for it.
HouseEffectLookup& houseEffects()
{
    static HouseEffectLookup lookup;
    return lookup;
}

// Shared by LookUpEffect and isHouseEffect, so that both decide by the same rule whether a house
// text applies. An empty result stands for no lookup set, no band for the hit, or a lookup that
// has no text for the band.
QString houseText(WeaponType weapon, TargetKind target, Integer location, Integer severity)
{
    // Calling an empty std::function throws std::bad_function_call, so this test has to come
    // before the call below.
    if (!houseEffects())
        return {};
    const int band = effectBand(weapon, target, location, severity);
    // The lookup is called only with a real band, never with -1. It is asked anew on each call and
    // nothing is cached here, so a changed house text shows at the next lookup.
    return band < 0 ? QString() : houseEffects()(weapon, target, bodyRegion(target, location), band);
}
} // namespace

// Turns the rows of kEffectTables into bands, joining neighbouring columns that share a text
// number. A band's position in its list is the number that effectBand returns and the house lookup
// receives, so splitting or joining bands in a row shifts the numbers of the bands above it.
const QList<EffectTableBands>& effectTables()
{
    // The lambda runs once, on the first call; later calls return the same list, so references to
    // it stay valid until the program ends.
    static const QList<EffectTableBands> tables = [] {
        QList<EffectTableBands> all;
        for (const EffectTable& table : kEffectTables) {
            EffectTableBands bands{table.weapon, table.target, table.region, {}};
            for (std::size_t column = 0; column < kColumnLowest.size(); ++column) {
                // A column ends just below the start of the next: the one from 1 ends at 3 because
                // the next starts at 4. The last has no successor and ends at kTopSeverity, which
                // makes it 13 to 16.
                const Integer high = column + 1 < kColumnLowest.size() ? kColumnLowest[column + 1] - 1 : kTopSeverity;
                // Only the band added last is compared, so a number that came back after a
                // different one would start a band of its own. A slashed animal tail has text 1 in
                // its first three columns: the band begins as 1 to 3 and grows to 4 and then 5,
                // and text 62 opens the next at 6. Its eleven columns become seven bands.
                if (!bands.bands.isEmpty() && bands.bands.constLast().entry == table.entries[column])
                    bands.bands.last().high = high;
                else
                    bands.bands.append({kColumnLowest[column], high, table.entries[column]});
            }
            all.append(bands);
        }
        return all;
    }();
    return tables;
}

int effectBand(WeaponType weapon, TargetKind target, Integer location, Integer severity)
{
    // The same limits as in effectEntry, but the failure value is -1, since 0 is the number of the
    // mildest band.
    if (location < 1 || severity < 1)
        return -1;
    const BodyRegion region = bodyRegion(target, location);
    for (const EffectTableBands& table : effectTables()) {
        if (table.weapon != weapon || table.target != target || table.region != region)
            continue;
        // Bands ascend without gaps, so the first one whose upper end is not exceeded holds the
        // severity. The second condition keeps the last band open upwards: for a slashed animal
        // tail, severity 8 gives band 2 (7 to 8), and severity 20, above kTopSeverity, still gives
        // band 6.
        for (int band = 0; band < table.bands.size(); ++band)
            if (severity <= table.bands.at(band).high || band + 1 == table.bands.size())
                return band;
    }
    // Reached when the region has no table for this weapon and target; houseText treats it like an
    // invalid hit and returns an empty text.
    return -1;
}

// Replaces the lookup set before; there is only one at a time. Passing an empty function brings
// back the built-in texts everywhere.
void setHouseEffects(HouseEffectLookup lookup)
{
    // The parameter is already this function's own copy, so it is moved into place rather than
    // copied a second time.
    houseEffects() = std::move(lookup);
}

// Asks the lookup itself rather than comparing texts, so a house text worded exactly like the
// built-in one still counts as the game master's own.
bool isHouseEffect(WeaponType weapon, TargetKind target, Integer location, Integer severity)
{
    return !houseText(weapon, target, location, severity).isEmpty();
}

// A house text replaces the built-in one as a whole; the two are never joined. Since an empty
// house text means that none is kept, a game master cannot blank out an effect by leaving its text
// empty.
QString LookUpEffect(WeaponType weapon, TargetKind target, Integer location, Integer severity)
{
    const QString house = houseText(weapon, target, location, severity);
    // For an invalid hit both sources come up empty: houseText finds no band, effectEntry gives 0,
    // and effectText turns 0 into an empty string.
    return house.isEmpty() ? effectText(effectEntry(weapon, target, location, severity)) : house;
}
