// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/WeaponReport.h"

#include <QDir>
#include <QStandardPaths>

namespace WeaponReport {
namespace {
// Compares each slot only with its own digit: "2" is emptied in the second slot but would stay in
// the third.
void emptyIfPlaceholder(WeaponSheet::Slots& group)
{
    for (int k = 0; k < WeaponSheet::kSlots; ++k) {
        QString& slot = group[static_cast<std::size_t>(k)];
        if (slot == WeaponSheet::placeholder(k))
            slot.clear();
    }
}

// The line feed follows only a filled slot, so a group with two filled slots gives two lines and
// an empty group gives none.
void appendSlots(QString& report, const WeaponSheet::Slots& group)
{
    for (const QString& slot : group) {
        report += slot;
        if (!slot.isEmpty())
            report += QLatin1Char('\n');
    }
}
} // namespace

void emptyPlaceholders(WeaponSheet& sheet)
{
    emptyIfPlaceholder(sheet.lblExt);
    emptyIfPlaceholder(sheet.lblPri);
}

QString reportText(const WeaponSheet& sheet)
{
    const QLatin1Char lf('\n');
    QString report;
    report.reserve(1024);
    report += QStringLiteral("Name:  ") + sheet.txtName + lf;
    report += QStringLiteral("Type of Weapon:  ") + sheet.lblType + lf;
    report += QStringLiteral("Enchantment:  ") + sheet.lblPlus + lf;
    report += lf;
    report += sheet.lblInt() + lf;
    report += sheet.lblCom + lf;
    report += sheet.lblAlign + lf;
    report += sheet.lblLang + lf;
    report += lf;
    report += QStringLiteral("PRIMARY ABILITIES:") + lf;
    appendSlots(report, sheet.lblPri);
    report += lf;
    report += QStringLiteral("EXTRODINARY POWERS:") + lf;
    appendSlots(report, sheet.lblExt);
    report += lf;
    report += QStringLiteral("SPECIAL PURPOSE:") + lf;
    // Written with its line feed even when empty, so the purpose power keeps its place on the line
    // after it.
    report += sheet.lblPurp + lf;
    report += sheet.lblPow;
    return report;
}

QString buildReport(WeaponSheet& sheet)
{
    // Must come first: reportText prints every slot that is not empty, so remaining placeholders
    // would show up as lines holding a digit.
    emptyPlaceholders(sheet);
    return reportText(sheet);
}

QString defaultPath(const QString& weaponName)
{
    // Qt returns an empty string when it cannot determine the folder; the path then starts with
    // the separator.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QDir::toNativeSeparators(desktop) + QDir::separator() + weaponName;
}
} // namespace WeaponReport
