#include "critical/CriticalHit.h"

#include "app/Rolls.h"

#include <array>
#include <span>

namespace {
struct SeverityRoll
{
    WeaponSize size;
    int n;
    int b;
};

constexpr std::array kSeverityRolls = {
    SeverityRoll{WeaponSize::Smaller, 5, 1},
    SeverityRoll{WeaponSize::Equal, 6, 2},
    SeverityRoll{WeaponSize::OneLarger, 10, 2},
    SeverityRoll{WeaponSize::TwoOrMoreLarger, 14, 2},
};

// A location takes the text of the last row whose lowest location it reaches.
struct AreaRow
{
    Integer lowest;
    const char* text;
};

constexpr AreaRow kHumanoidAreas[] = {
    {1, "Right leg"}, {3, "Left leg"}, {5, "Abdomen"}, {6, "Torso"}, {8, "Right arm"}, {9, "left arm"}, {10, "Head"},
};

constexpr AreaRow kAnimalAreas[] = {
    {1, "Right foreleg/wing"},
    {2, "Left foreleg/wing"},
    {3, "Right hind leg"},
    {4, "Left hind leg"},
    {5, "Tail (for snakes or fish, 1-5 tail is hit"},
    {6, "Abdomen"},
    {8, "Torso/chest"},
    {10, "Head"},
};

constexpr AreaRow kMonsterAreas[] = {
    {1, "Right foreleg/claw/wing"},
    {2, "Left foreleg/claw/wing"},
    {3, "Right hind leg"},
    {4, "Left hind leg"},
    {5, "Tail (for snakelike or fishlike monsters, 1-5 tail is hit"},
    {6, "Abdomen"},
    {8, "Torso/chest"},
    {10, "Head"},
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
    return kHumanoidAreas;
}
} // namespace

Integer rollHitLocation()
{
    return RoundedRoll(9, 1);
}

Integer RollSeverity(WeaponSize size)
{
    for (const SeverityRoll& roll : kSeverityRolls)
        if (roll.size == size)
            return RoundedRoll(roll.n, roll.b);
    return RoundedRoll(kSeverityRolls.front().n, kSeverityRolls.front().b);
}

QString LookUpAreaHit(TargetKind target, Integer location)
{
    const char* text = "";
    for (const AreaRow& row : areasOf(target))
        if (location >= row.lowest)
            text = row.text;
    return QString::fromUtf8(text);
}
