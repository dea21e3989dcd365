// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/WeaponTables.h"

#include "weapon/WeaponContent.h"

namespace WeaponTables {
namespace {
// The content texts as QStrings, made once: the passes look them up many times.
template <std::size_t N> std::array<QString, N> toStrings(const std::array<const char*, N>& texts)
{
    std::array<QString, N> strings;
    for (std::size_t i = 0; i < N; ++i)
        strings[i] = QString::fromUtf8(texts[i]);
    return strings;
}

// The entry of `texts` that the thresholds give `value`; `current` when none does.
template <std::size_t N>
QString contentEntry(const std::array<QString, N>& texts, std::span<const double> thresholds, double value,
                     const QString& current)
{
    const int index = lastIndexAbove(thresholds, value);
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return current;
    return texts[static_cast<std::size_t>(index)];
}

const std::array<QString, 10>& primaryTexts()
{
    static const auto texts = toStrings(WeaponContent::kPrimaryAbilities);
    return texts;
}

const std::array<QString, 14>& powerTexts()
{
    static const auto texts = toStrings(WeaponContent::kPowers);
    return texts;
}
} // namespace

int lastIndexAbove(std::span<const double> thresholds, double value)
{
    int hit = -1;
    for (std::size_t i = 0; i < thresholds.size(); ++i)
        if (value > thresholds[i])
            hit = static_cast<int>(i);
    return hit;
}

QString lookUpText(std::span<const TextRow> rows, double value, const QString& current)
{
    const TextRow* row = lastRowAbove(rows, value);
    return row ? QString::fromUtf8(row->text) : current;
}

int intelligenceFor(double roll, int current)
{
    const ScoreRow* row = lastRowAbove(std::span<const ScoreRow>(kIntelligence), roll);
    return row ? row->score : current;
}

QString intelligenceText(int score)
{
    if (score == 0)
        return QStringLiteral("Intelligence");
    return QStringLiteral("Intelligence:  ") + QString::number(score);
}

QString communicationFor(int intelligence, const QString& current)
{
    for (const CommunicationRow& row : kCommunication)
        if (intelligence == row.intelligence)
            return QString::fromUtf8(row.text);
    return current;
}

QString primaryAbility(int entry)
{
    return primaryTexts().at(static_cast<std::size_t>(entry));
}

QString partnerAbilityFor(double roll, const QString& current)
{
    return contentEntry(primaryTexts(), kPartnerPrimary, roll, current);
}

QString powerFor(double roll, bool firstThree, const QString& current)
{
    static const QString choosesPower = QString::fromUtf8(WeaponContent::kPlayerChoosesPower);
    static const QString choosesAbility = QString::fromUtf8(WeaponContent::kPlayerChoosesAbility);
    const EntryRow* row = lastRowAbove(std::span<const EntryRow>(kPowers), roll);
    if (!row)
        return current;
    if (row->entry == kPlayerChoice)
        return firstThree ? choosesPower : choosesAbility;
    return powerTexts().at(static_cast<std::size_t>(row->entry));
}

QString purposeFor(double value, const QString& current)
{
    static const auto texts = toStrings(WeaponContent::kPurposes);
    return contentEntry(texts, kPurpose, value, current);
}

QString purposePowerFor(double value, const QString& current)
{
    static const auto texts = toStrings(WeaponContent::kPurposePowers);
    return contentEntry(texts, kPurposePower, value, current);
}
} // namespace WeaponTables
