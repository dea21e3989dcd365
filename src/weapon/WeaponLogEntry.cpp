// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/WeaponLogEntry.h"

#include "log/LogFields.h"
#include "weapon/WeaponSheet.h"
#include "weapon/WeaponTables.h"

#include <QJsonArray>
#include <QJsonObject>

namespace WeaponLog {
// The sheet gives the summary and the values, the report gives the detail, so both must belong to
// the same weapon.
LogEntry entry(const WeaponSheet& sheet, const QString& report)
{
    const int powers = sheet.powerCount();
    // The summary is one line with single blanks, however the name was typed.
    const QString name =
        sheet.txtName.trimmed().isEmpty() ? QStringLiteral("Unnamed weapon") : sheet.txtName.simplified();
    QString summary =
        QStringLiteral("%1: Int %2, %3").arg(name).arg(sheet.intelligence).arg(sheet.lblAlign.simplified());
    // A count of 1 reads ", 1 extraordinary power"; every other count, 0 included, takes the
    // plural.
    summary += powers == 1 ? QStringLiteral(", 1 extraordinary power")
                           : QStringLiteral(", %1 extraordinary powers").arg(powers);
    // The name is kept here as typed, unlike in the summary. The path list starts empty and is
    // filled as the report is saved.
    QJsonObject data{
        {kName, sheet.txtName},
        {kIntelligence, sheet.intelligence},
        {kAlignment, sheet.lblAlign},
        {kAlignmentRoll, sheet.lblAlignRoll},
        {kPowers, powers},
        {kPaths, QJsonArray()},
    };
    QStringList detail = LogFields::lines(report);
    // A weapon without a special purpose has a report that ends in blank lines; dropping them lets
    // the house rules line below follow the last text directly.
    while (!detail.isEmpty() && detail.last().trimmed().isEmpty())
        detail.removeLast();
    // A text in the game master's own words, which the detail and the values say.
    bool house = WeaponTables::isHouseText(sheet.lblPurp) || WeaponTables::isHouseText(sheet.lblPow) ||
                 WeaponTables::isHouseText(sheet.lblAlign) || WeaponTables::isHouseText(sheet.lblType);
    for (const QString& text : sheet.lblPri)
        house = house || WeaponTables::isHouseText(text);
    for (const QString& text : sheet.lblExt)
        house = house || WeaponTables::isHouseText(text);
    // The key is inserted only when true, so an entry without house texts lacks it rather than
    // holding false.
    if (house) {
        detail << QStringLiteral("The weapon carries house rules: texts in the game master's own words.");
        data.insert(kHouse, true);
    }
    return {.tool = kTool, .summary = summary, .detail = detail, .data = LogFields::compact(data)};
}
} // namespace WeaponLog
