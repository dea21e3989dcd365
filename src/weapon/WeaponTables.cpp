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

// Holds the one lookup that setHouseTexts writes and the readers here call. A function-local
// static is built on first use, so it exists even when another static initialiser asks for it
// early. Until one is set it is an empty std::function, which tests false.
HouseTextLookup& houseTexts()
{
    static HouseTextLookup lookup;
    return lookup;
}

// Entry `entry` of a content table: the house text where one stands.
template <std::size_t N> QString contentText(TextTable table, const std::array<QString, N>& texts, int entry)
{
    if (houseTexts()) {
        // Asked again on each call rather than cached, so a newly set lookup takes effect with the
        // next text.
        const QString house = houseTexts()(table, entry);
        if (!house.isEmpty())
            return house;
    }
    // There is no bounds check here: `entry` must lie in 0 to N - 1. contentEntry ensures that,
    // direct callers must do so themselves.
    return texts[static_cast<std::size_t>(entry)];
}

// The entry of `texts` that the thresholds give `value`; `current` when none does.
template <std::size_t N>
QString contentEntry(TextTable table, const std::array<QString, N>& texts, std::span<const double> thresholds,
                     double value, const QString& current)
{
    const int index = lastIndexAbove(thresholds, value);
    // -1 means that no threshold was exceeded. The upper bound keeps a threshold list longer than
    // the text table from indexing past its end.
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return current;
    return contentText(table, texts, index);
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
    // The loop runs to the end because the last hit wins. With kPurpose, 55 exceeds 50 but not 55
    // and gives index 5, while 56 gives 6.
    for (std::size_t i = 0; i < thresholds.size(); ++i)
        if (value > thresholds[i])
            hit = static_cast<int>(i);
    return hit;
}

// The two tables with house texts are recognised by address, so callers must pass kAlignment or
// kSwordType itself; a copy of either would yield built-in texts only.
QString lookUpText(std::span<const TextRow> rows, double value, const QString& current)
{
    const TextRow* row = lastRowAbove(rows, value);
    if (!row)
        return current;
    // The alignments and sword types may be in the game master's words.
    if (houseTexts() && (rows.data() == kAlignment.data() || rows.data() == kSwordType.data())) {
        // The pointer difference turns the row back into its entry number. An alignment value of
        // 15 stops at the row above 5, so entry 1 is asked for.
        const QString house = houseTexts()(
            rows.data() == kAlignment.data() ? TextTable::Alignments : TextTable::SwordTypes, int(row - rows.data()));
        if (!house.isEmpty())
            return house;
    }
    return QString::fromUtf8(row->text);
}

int intelligenceFor(double roll, int current)
{
    // A roll of 60 is not above 60 and scores 13; 61 scores 14.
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
    // Scores must match exactly, unlike the range tables, so a score of 0 keeps `current`.
    for (const CommunicationRow& row : kCommunication)
        if (intelligence == row.intelligence)
            return QString::fromUtf8(row.text);
    return current;
}

QString primaryAbility(int entry)
{
    return contentText(TextTable::PrimaryAbilities, primaryTexts(), entry);
}

QString partnerAbilityFor(double roll, const QString& current)
{
    // The last threshold is 87, so rolls of 88 to 100 all show entry 9.
    return contentEntry(TextTable::PrimaryAbilities, primaryTexts(), kPartnerPrimary, roll, current);
}

QString powerFor(double roll, bool firstThree, const QString& current)
{
    static const QString choosesPower = QString::fromUtf8(WeaponContent::kPlayerChoosesPower);
    static const QString choosesAbility = QString::fromUtf8(WeaponContent::kPlayerChoosesAbility);
    const EntryRow* row = lastRowAbove(std::span<const EntryRow>(kPowers), roll);
    if (!row)
        return current;
    // Must come before contentText, since the marker -1 is no valid array index. A roll of 97
    // still gives entry 13; 98 reaches this row.
    if (row->entry == kPlayerChoice)
        return firstThree ? choosesPower : choosesAbility;
    return contentText(TextTable::Powers, powerTexts(), row->entry);
}

QString purposeFor(double value, const QString& current)
{
    static const auto texts = toStrings(WeaponContent::kPurposes);
    return contentEntry(TextTable::Purposes, texts, kPurpose, value, current);
}

QString purposePowerFor(double value, const QString& current)
{
    static const auto texts = toStrings(WeaponContent::kPurposePowers);
    return contentEntry(TextTable::PurposePowers, texts, kPurposePower, value, current);
}

void setHouseTexts(HouseTextLookup lookup)
{
    // Passing an empty function brings the built-in texts back. Strings handed out earlier keep
    // their wording.
    houseTexts() = std::move(lookup);
}

bool isHouseText(const QString& text)
{
    // The lookup answers with an empty string where the built-in text stands, so an empty `text`
    // would match such an entry.
    if (!houseTexts() || text.isEmpty())
        return false;
    const std::pair<TextTable, int> tables[] = {
        {TextTable::PrimaryAbilities, int(WeaponContent::kPrimaryAbilities.size())},
        {TextTable::Powers, int(WeaponContent::kPowers.size())},
        {TextTable::Purposes, int(WeaponContent::kPurposes.size())},
        {TextTable::PurposePowers, int(WeaponContent::kPurposePowers.size())},
        {TextTable::Alignments, int(kAlignment.size())},
        {TextTable::SwordTypes, int(kSwordType.size())},
    };
    for (const auto& [table, entries] : tables)
        for (int entry = 0; entry < entries; ++entry)
            if (houseTexts()(table, entry) == text)
                return true;
    return false;
}
} // namespace WeaponTables
