#include "weapon/WeaponTables.h"

#include "weapon/WeaponContent.h"

namespace WeaponTables
{
namespace
{
template <std::size_t N>
QString contentEntry(const std::array<const char*, N>& texts, std::span<const EntryRow> rows, double value,
                     const QString& current)
{
    const EntryRow* row = lastRowAbove(rows, value);
    return row ? QString::fromUtf8(texts[static_cast<std::size_t>(row->entry)]) : current;
}
} // namespace

QString lookUpText(std::span<const TextRow> rows, double value, const QString& current)
{
    const TextRow* row = lastRowAbove(rows, value);
    return row ? QString::fromUtf8(row->text) : current;
}

QString communicationFor(const QString& intelligence, const QString& current)
{
    for (const ExactRow& row : kCommunication)
        if (intelligence == QLatin1String(row.key))
            return QString::fromUtf8(row.text);
    return current;
}

QString partnerAbilityFor(double roll, const QString& current)
{
    return contentEntry(WeaponContent::kPrimaryAbilities, kPartnerPrimary, roll, current);
}

QString powerFor(double roll, bool firstThree, const QString& current)
{
    const EntryRow* row = lastRowAbove(std::span<const EntryRow>(kPowers), roll);
    if (!row)
        return current;
    if (row->entry == kPlayerChoice)
        return QString::fromUtf8(firstThree ? WeaponContent::kPlayerChoosesPower
                                            : WeaponContent::kPlayerChoosesAbility);
    return QString::fromUtf8(WeaponContent::kPowers[static_cast<std::size_t>(row->entry)]);
}

QString purposeFor(double value, const QString& current)
{
    return contentEntry(WeaponContent::kPurposes, kPurpose, value, current);
}

QString purposePowerFor(double value, const QString& current)
{
    return contentEntry(WeaponContent::kPurposePowers, kPurposePower, value, current);
}
} // namespace WeaponTables
