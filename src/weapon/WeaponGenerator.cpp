// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/WeaponGenerator.h"

#include "weapon/WeaponTables.h"

#include "app/Conversions.h"
#include "app/Rolls.h"

namespace WeaponGenerator {
namespace {
using WeaponTables::PrimaryKind;
using WeaponTables::PrimaryRow;

std::size_t at(int index)
{
    return static_cast<std::size_t>(index);
}

double d100()
{
    return FlooredRoll(100, 1);
}

// Sets only the rolls; generate turns them into texts after the last pass. When several slots or
// passes roll 100, the latest pair overwrites the earlier ones and counts.
void drawSpecialPurpose(WeaponSheet& sheet)
{
    sheet.lblPurpRoll = UniformRandom() * 100.0f + 1.0f;
    sheet.lblPowRoll = UniformRandom() * 100.0f + 1.0f;
}

// Compares every pair by text. Placeholders differ from slot to slot, so slots that hold their own
// placeholder never match each other.
bool hasDuplicate(const WeaponSheet::Slots& group)
{
    for (std::size_t i = 0; i < group.size(); ++i)
        for (std::size_t j = i + 1; j < group.size(); ++j)
            if (group[i] == group[j])
                return true;
    return false;
}

const PrimaryRow* primaryRowFor(double roll)
{
    return WeaponTables::lastRowAbove(std::span<const PrimaryRow>(WeaponTables::kPrimary), roll);
}

// Resolves the roll of primary slot s, which must be 0-2 because its partner is slot s + 3. The
// partner gets only a roll or a placeholder here; runPasses looks its text up afterwards.
void rollPrimarySlot(WeaponSheet& sheet, int s)
{
    const PrimaryRow* row = primaryRowFor(sheet.lblPriRoll[at(s)]);
    if (!row)
        return;
    switch (row->kind) {
    // The row gives a power instead of an ability. For s = 1, lblPri[1] and lblPri[4] go back to
    // "2" and "5", and lblExtRoll[1] gets a roll that runPasses looks up later.
    case PrimaryKind::Power:
        sheet.lblPri[at(s)] = WeaponSheet::placeholder(s);
        sheet.lblPri[at(s + 3)] = WeaponSheet::placeholder(s + 3);
        sheet.lblExtRoll[at(s)] = d100();
        return;
    case PrimaryKind::RollTwice: {
        sheet.lblPriRoll[at(s + 3)] = d100();
        sheet.lblPriRoll[at(s)] = FlooredRoll(91, 1);
        // A fresh roll of 1-91 always lands on an entry row.
        const PrimaryRow* fresh = primaryRowFor(sheet.lblPriRoll[at(s)]);
        if (fresh && fresh->kind == PrimaryKind::Entry)
            sheet.lblPri[at(s)] = WeaponTables::primaryAbility(fresh->entry);
        return;
    }
    case PrimaryKind::Entry:
        sheet.lblPri[at(s)] = WeaponTables::primaryAbility(row->entry);
        return;
    }
}

// Power slots 1-3: 95, then 96, then 97, each tested on the roll as it
// stands. Returns the roll as it stands afterwards.
double rollAgain(WeaponSheet& sheet, int s)
{
    double roll = sheet.lblExtRoll[at(s)];
    // The ascending order allows up to three rerolls: 95 may become 96, then 97, then any roll. A
    // 96 that becomes 95 stays 95, since that test has already passed.
    for (const double value : {95.0, 96.0, 97.0}) {
        if (roll == value) {
            sheet.lblExtRoll[at(s)] = d100();
            // The partner is drawn anew with each reroll, so the last draw is the one runPasses
            // looks up for slot s + 3.
            sheet.lblExtRoll[at(s + 3)] = d100();
            roll = sheet.lblExtRoll[at(s)];
        }
    }
    return roll;
}

// A power slot's text for its roll; a roll of 100 draws a special purpose.
void lookUpPower(WeaponSheet& sheet, int s, double roll)
{
    sheet.lblExt[at(s)] = WeaponTables::powerFor(roll, s < 3, sheet.lblExt[at(s)]);
    if (roll == 100)
        drawSpecialPurpose(sheet);
}
} // namespace

void resetForGeneration(WeaponSheet& sheet)
{
    for (int k = 0; k < WeaponSheet::kSlots; ++k) {
        sheet.lblPri[at(k)] = WeaponSheet::placeholder(k);
        sheet.lblPriRoll[at(k)] = 0;
    }
    for (int k = 0; k < 4; ++k) {
        sheet.lblExt[at(k)] = WeaponSheet::placeholder(k);
        sheet.lblExtRoll[at(k)] = 0;
    }
    sheet.lblPurp.clear();
    sheet.lblPurpRoll = 0;
    sheet.lblPow.clear();
    sheet.lblPowRoll = 0;
}

int generate(WeaponSheet& sheet, bool rollType, bool rollPlus)
{
    using namespace WeaponTables;

    resetForGeneration(sheet);
    ReseedRandom();

    sheet.lblIntRoll = d100();
    // Intelligence comes first because the communication text is chosen from it and runPasses
    // reads it for its slot rules.
    sheet.intelligence = intelligenceFor(sheet.lblIntRoll, sheet.intelligence);
    sheet.lblCom = communicationFor(sheet.intelligence, sheet.lblCom);

    sheet.lblAlignRoll = d100();
    sheet.lblAlign = lookUpText(kAlignment, sheet.lblAlignRoll, sheet.lblAlign);

    sheet.lblLangRoll = d100();
    sheet.lblLang = lookUpText(kLanguages, sheet.lblLangRoll, sheet.lblLang);

    const int passes = runPasses(sheet);
    // Must follow runPasses, which draws the purpose rolls when a power roll is 100.
    lookUpPurpose(sheet);

    // Both are drawn whatever the boxes say, so the boxes never shift the draws.
    const double type = FlooredRoll(100, 1);
    const float enchantment = UniformRandom() * 20.0f + 1.0f;
    sheet.lblType = lookUpText(kSwordType, type, sheet.lblType);
    sheet.lblPlus = lookUpText(kEnchantment, enchantment, sheet.lblPlus);
    if (!rollType)
        sheet.lblType.clear();
    if (!rollPlus)
        sheet.lblPlus.clear();
    return passes;
}

int runPasses(WeaponSheet& sheet)
{
    const bool keepsFirstSlotsOnly = sheet.intelligence == 12;
    const bool drawsExtraPower = sheet.intelligence == 17;
    int passes = 0;
    for (;;) {
        ++passes;
        for (int s = 0; s < 3; ++s)
            sheet.lblPriRoll[at(s)] = d100();
        for (int s = 0; s < 3; ++s)
            rollPrimarySlot(sheet, s);
        // Partner slots are looked up only now, because rollPrimarySlot may just have set their
        // rolls.
        for (int s = 3; s < WeaponSheet::kSlots; ++s)
            sheet.lblPri[at(s)] = WeaponTables::partnerAbilityFor(sheet.lblPriRoll[at(s)], sheet.lblPri[at(s)]);
        if (hasDuplicate(sheet.lblPri))
            continue;

        // Runs after the duplicate check, so a repeated text in a slot about to be cleared still
        // costs a pass.
        if (keepsFirstSlotsOnly) {
            for (const int s : {1, 2, 4, 5})
                sheet.lblPri[at(s)] = WeaponSheet::placeholder(s);
        }
        // A reroll in the third slot can still replace this roll, since its partner is index 5.
        if (drawsExtraPower)
            sheet.lblExtRoll[5] = d100();

        for (int s = 0; s < 3; ++s)
            lookUpPower(sheet, s, rollAgain(sheet, s));
        for (int s = 3; s < WeaponSheet::kSlots; ++s)
            lookUpPower(sheet, s, sheet.lblExtRoll[at(s)]);
        if (hasDuplicate(sheet.lblExt))
            continue;
        break;
    }
    // Waits until the loop ends, so these powers still take part in the duplicate check. Only the
    // texts go; the rolls stay, and so does a special purpose that one of them drew.
    if (keepsFirstSlotsOnly) {
        for (const int s : {1, 4, 2, 5})
            sheet.lblExt[at(s)] = WeaponSheet::placeholder(s);
    }
    return passes;
}

void lookUpPurpose(WeaponSheet& sheet)
{
    // A roll just above a threshold may show, and so count, as the threshold itself.
    sheet.lblPurp = WeaponTables::purposeFor(ReadBackSingle(sheet.lblPurpRoll), sheet.lblPurp);
    sheet.lblPow = WeaponTables::purposePowerFor(ReadBackSingle(sheet.lblPowRoll), sheet.lblPow);
}

void resetSlots(WeaponSheet& sheet)
{
    sheet.lblPriRoll.fill(0);
    sheet.lblPri = WeaponSheet::placeholders();
    sheet.lblExtRoll.fill(0);
    sheet.lblExt = WeaponSheet::placeholders();
}
} // namespace WeaponGenerator
