// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/CriticalHit.h"

#include "app/Rolls.h"

#include <array>
#include <span>

namespace {
// A location takes the text and the region of the last row whose lowest location it reaches.
struct AreaRow
{
    Integer lowest;
    const char* text;
    BodyRegion region;
};

using enum BodyRegion;

// Rows must stay in ascending order of lowest location, because areaAt keeps the last row that
// matches. Location 7 reaches the rows at 1, 3, 5 and 6, so it reads as "Torso"; location 8 moves
// on to "Right arm".
constexpr AreaRow kHumanoidAreas[] = {
    {1, "Right leg", Leg}, {3, "Left leg", Leg}, {5, "Abdomen", Abdomen}, {6, "Torso", Torso},
    {8, "Right arm", Arm}, {9, "left arm", Arm}, {10, "Head", Head},
};

constexpr AreaRow kAnimalAreas[] = {
    {1, "Right foreleg/wing", Leg},
    {2, "Left foreleg/wing", Leg},
    {3, "Right hind leg", Leg},
    {4, "Left hind leg", Leg},
    {5, "Tail (for snakes or fish, 1-5 tail is hit", Tail},
    {6, "Abdomen", Abdomen},
    {8, "Torso/chest", Torso},
    {10, "Head", Head},
};

constexpr AreaRow kMonsterAreas[] = {
    {1, "Right foreleg/claw/wing", Leg},
    {2, "Left foreleg/claw/wing", Leg},
    {3, "Right hind leg", Leg},
    {4, "Left hind leg", Leg},
    {5, "Tail (for snakelike or fishlike monsters, 1-5 tail is hit", Tail},
    {6, "Abdomen", Abdomen},
    {8, "Torso/chest", Torso},
    {10, "Head", Head},
};

std::span<const AreaRow> areasOf(TargetKind target)
{
    switch (target) {
    case TargetKind::Animal:
        return kAnimalAreas;
    case TargetKind::Monster:
        return kMonsterAreas;
    case TargetKind::Humanoid:
        break;
    }
    // Humanoid breaks out of the switch to here, and so would a value outside the enum, so the
    // span is never empty.
    return kHumanoidAreas;
}

// The row of the target's areas that `location` falls in; nullptr below 1.
const AreaRow* areaAt(TargetKind target, Integer location)
{
    // Stays null when the location is below the first row's 1; both callers handle that case
    // themselves.
    const AreaRow* hit = nullptr;
    for (const AreaRow& row : areasOf(target))
        if (location >= row.lowest)
            hit = &row;
    return hit;
}
} // namespace

Integer rollHitLocation()
{
    return RoundedRoll(kLocationRoll.n, kLocationRoll.b);
}

Integer RollSeverity(WeaponSize size)
{
    // The enum value doubles as the table index. OneLarger is 2, which picks {10, 2} and so a roll
    // of 2 ... 12; an index past the table falls back to the range for a smaller weapon.
    const auto index = static_cast<std::size_t>(size);
    const RoundedRange roll = index < kSeverityRolls.size() ? kSeverityRolls[index] : kSeverityRolls.front();
    return RoundedRoll(roll.n, roll.b);
}

QString LookUpAreaHit(TargetKind target, Integer location)
{
    const AreaRow* area = areaAt(target, location);
    return area ? QString::fromUtf8(area->text) : QString();
}

BodyRegion bodyRegion(TargetKind target, Integer location)
{
    const AreaRow* area = areaAt(target, location);
    // Below 1 the first row stands in, which is a Leg row in all three tables.
    return area ? area->region : areasOf(target).front().region;
}
