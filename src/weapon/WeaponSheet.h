#pragma once

#include <QString>

#include <array>

/// One generated weapon, every field a text, numbers included. Roll fields are
/// written with FormatSingle and read back with ParseReal; "0" means not rolled.
/// Slot k of each group holds its placeholder, the digit k, while it is empty.
struct WeaponSheet
{
    static constexpr int kSlots = 6;
    using Slots = std::array<QString, kSlots>;

    QString txtName;
    QString lblType;
    QString lblPlus;
    QString lblIntRoll;
    QString lblInt = QStringLiteral("Intelligence");
    QString lblAlignRoll;
    QString lblAlign = QStringLiteral("Alignment");
    QString lblLangRoll;
    QString lblLang = QStringLiteral("# of Languages");
    QString lblCom = QStringLiteral("Communication");

    /// Primary ability slots 1-6 (index 0-5) and their rolls.
    Slots lblPri = placeholders();
    Slots lblPriRoll = {QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};

    /// Extraordinary power slots 1-6 (index 0-5) and their rolls.
    Slots lblExt = placeholders();
    Slots lblExtRoll = zeros();

    QString lblPurpRoll = QStringLiteral("0");
    QString lblPurp;
    QString lblPowRoll = QStringLiteral("0");
    QString lblPow;

    /// "1" ... "6".
    static Slots placeholders();
    /// "0" six times.
    static Slots zeros();
    /// The placeholder of slot index `index` (0-5): the digit index + 1.
    static QString placeholder(int index);

    friend bool operator==(const WeaponSheet&, const WeaponSheet&) = default;
};
