// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

/// One generated weapon: the texts its report shows and the rolls behind them.
/// A roll of 0 means not rolled. Slot k of each group holds its placeholder,
/// the digit k, while it is empty.
struct WeaponSheet
{
    static constexpr int kSlots = 6;
    using Slots = std::array<QString, kSlots>;
    using Rolls = std::array<double, kSlots>;

    QString txtName;
    QString lblType;
    QString lblPlus;
    double lblIntRoll = 0;
    /// 12-17 once rolled, 0 before.
    int intelligence = 0;
    double lblAlignRoll = 0;
    QString lblAlign = QStringLiteral("Alignment");
    double lblLangRoll = 0;
    QString lblLang = QStringLiteral("# of Languages");
    QString lblCom = QStringLiteral("Communication");

    /// Primary ability slots 1-6 (index 0-5) and their whole rolls.
    Slots lblPri = placeholders();
    Rolls lblPriRoll{};

    /// Extraordinary power slots 1-6 (index 0-5) and their whole rolls.
    Slots lblExt = placeholders();
    Rolls lblExtRoll{};

    /// The special purpose rolls as drawn, with their fractions; the tables
    /// read them as ReadBackSingle gives them.
    float lblPurpRoll = 0;
    QString lblPurp;
    float lblPowRoll = 0;
    QString lblPow;

    /// The intelligence as the report shows it.
    QString lblInt() const;
    /// The extraordinary powers drawn: power slots holding a power's text.
    int powerCount() const;

    /// "1" ... "6".
    static Slots placeholders();
    /// The placeholder of slot index `index` (0-5): the digit index + 1.
    static QString placeholder(int index);

    friend bool operator==(const WeaponSheet&, const WeaponSheet&) = default;
};
