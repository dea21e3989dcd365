// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogEntries.h"

#include "app/Conversions.h"
#include "dice/DiceSummary.h"
#include "weapon/WeaponSheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Builds the log entries of four tools: dice, critical hits, morale and weapons. Each builder
// takes values the tool has already worked out and returns the tool's key, a one-line summary, the
// full text split into lines, and the values as compact JSON. The builders share the small text
// helpers but no state, so they can be called in any order.
QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The number a shown text stands for; 0 for a text that is none.
double number(const QString& text)
{
    // A failed conversion ends here, so a text that is no number puts a 0 in the data instead of
    // stopping the entry.
    try {
        return ParseReal(text);
    } catch (const ConversionError&) {
        return 0;
    }
}

// Besides line breaks, simplified() trims the ends and folds runs of blanks into one, so a text of
// several lines fits into a summary.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.simplified();
}

QStringList lines(const QString& text)
{
    QString unified = text;
    // The pair must be replaced first; turning each lone \r into \n before that would make two
    // breaks of one \r\n and add an empty line.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}
} // namespace

namespace LogEntries {
LogEntry dice(const DiceEntries& entries, const DiceResults& results)
{
    const QString diceText = entries.dice.trimmed();
    const double typedDice = number(entries.dice);
    const double bonus = number(entries.bonus);
    const double penalty = number(entries.penalty);

    QString roll = QStringLiteral("%1d%2").arg(diceText, entries.sides.trimmed());
    // The number decides, not the text: a bonus of 0, or one that is no number, adds nothing to
    // the summary.
    if (bonus != 0)
        roll += QStringLiteral(" +%1 each").arg(entries.bonus.trimmed());
    if (penalty != 0)
        roll += QStringLiteral(" -%1 each").arg(entries.penalty.trimmed());

    QStringList shown;
    QJsonArray values;
    for (const QString& result : results) {
        if (result.isEmpty())
            continue;
        shown << result;
        values.append(number(result));
    }
    // Expects entries that rollDice has accepted, since it has already rounded the same products
    // within range. Three dice with bonus 2 and penalty 1 store totals of 6 and 3, next to the
    // per-die texts as typed.
    QJsonObject data{
        {QStringLiteral("dice"), RoundToInteger(typedDice)},
        {QStringLiteral("sides"), RoundToInteger(number(entries.sides))},
        {QStringLiteral("bonus"), entries.bonus},
        {QStringLiteral("penalty"), entries.penalty},
        {QStringLiteral("bonusTotal"), RoundToInteger(typedDice * bonus)},
        {QStringLiteral("penaltyTotal"), RoundToInteger(typedDice * penalty)},
        {QStringLiteral("results"), values},
    };
    return {.tool = QStringLiteral("dice"),
            .summary = roll + QStringLiteral(": ") + shown.join(QStringLiteral(", ")),
            .detail = lines(diceSummary(entries, results)),
            .data = compact(data)};
}

LogEntry critical(const CriticalSummary& hit, int sizeIndex)
{
    // Filling all places in one arg() call keeps a % sign inside one of the texts from being taken
    // for a place to fill.
    const QString summary =
        QStringLiteral("%1 vs %2, %3, severity %4: %5")
            .arg(hit.weaponType, hit.target, oneLine(hit.areaHit), hit.severityRoll, oneLine(hit.effect));
    // Area and effect keep their line breaks here, where the summary has them on one line.
    QJsonObject data{
        {QStringLiteral("size"), sizeIndex},
        {QStringLiteral("sizeText"), hit.weaponSize},
        {QStringLiteral("type"), hit.weaponType},
        {QStringLiteral("target"), hit.target},
        {QStringLiteral("location"), number(hit.locationRoll)},
        {QStringLiteral("severity"), number(hit.severityRoll)},
        {QStringLiteral("area"), hit.areaHit},
        {QStringLiteral("effect"), hit.effect},
    };
    return {.tool = QStringLiteral("critical"),
            .summary = summary,
            .detail = lines(criticalSummaryText(hit)),
            .data = compact(data)};
}

LogEntry morale(const MoraleSummary& check)
{
    // Success is stored as true only when the outcome is exactly "True"; any other text, even
    // "true", is stored as false.
    QJsonObject data{
        {QStringLiteral("rating"), number(check.rating)},
        {QStringLiteral("adjustments"), number(check.adjustments)},
        {QStringLiteral("roll"), number(check.roll)},
        {QStringLiteral("success"), check.outcome == QLatin1String("True")},
    };
    return {.tool = QStringLiteral("morale"),
            .summary = QStringLiteral("Morale %1, %2: rolled %3, %4")
                           .arg(check.rating, check.adjustments, check.roll, check.outcome),
            .detail = lines(moraleSummaryText(check)),
            .data = compact(data)};
}

LogEntry weapon(const WeaponSheet& sheet, const QString& report)
{
    const int powers = sheet.powerCount();
    const QString name = sheet.txtName.trimmed().isEmpty() ? QStringLiteral("Unnamed weapon") : oneLine(sheet.txtName);
    QString summary = QStringLiteral("%1: Int %2, %3").arg(name).arg(sheet.intelligence).arg(oneLine(sheet.lblAlign));
    // Only a count of 1 takes the singular, so a weapon without powers reads "0 extraordinary
    // powers".
    summary += powers == 1 ? QStringLiteral(", 1 extraordinary power")
                           : QStringLiteral(", %1 extraordinary powers").arg(powers);
    // The name is stored as typed, even when blank; "Unnamed weapon" appears in the summary alone.
    QJsonObject data{
        {QStringLiteral("name"), sheet.txtName},
        {QStringLiteral("intelligence"), sheet.intelligence},
        {QStringLiteral("alignment"), sheet.lblAlign},
        {QStringLiteral("alignmentRoll"), sheet.lblAlignRoll},
        {QStringLiteral("powers"), powers},
        {QStringLiteral("paths"), QJsonArray()},
    };
    QStringList detail = lines(report);
    // Drops blank lines at the end of the report and keeps those in between. The isEmpty test must
    // come first, because a report of nothing but blanks empties the list and last() needs an
    // element.
    while (!detail.isEmpty() && detail.last().trimmed().isEmpty())
        detail.removeLast();
    return {.tool = QStringLiteral("weapon"), .summary = summary, .detail = detail, .data = compact(data)};
}
} // namespace LogEntries
