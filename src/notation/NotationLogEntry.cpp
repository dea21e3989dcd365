// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/NotationLogEntry.h"

#include "notation/NotationText.h"

#include "app/ResultLines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace NotationLog {
namespace {
using namespace Notation;

// Turns a finished roll into a log entry that holds the result twice: as text lines to read and as
// compact JSON. entry() walks the repetitions once and fills both side by side, with the helpers
// building the JSON from the inside out, from dice through terms to repetitions. The text takes
// one of two shapes, depending on whether the expression was typed with a repeat, while the JSON
// has the same shape for both.
QJsonArray numbers(const std::vector<int>& values)
{
    QJsonArray array;
    for (const int value : values)
        array.append(value);
    return array;
}

QJsonObject dieObject(const Die& die)
{
    QJsonObject object{{NotationKeys::kValue, die.value}};
    // Flags are written only when they hold, so a reader of the data must take a missing key as
    // false. The same goes for the two lists below, which are left out when empty.
    const auto mark = [&](QLatin1String key, bool holds) {
        if (holds)
            object.insert(key, true);
    };
    mark(NotationKeys::kDropped, die.dropped);
    mark(NotationKeys::kExploded, die.exploded);
    mark(NotationKeys::kAdded, die.added);
    mark(NotationKeys::kCapped, die.capped);
    mark(NotationKeys::kSuccess, die.success);
    mark(NotationKeys::kFailure, die.failure);
    if (!die.rerolled.empty())
        object.insert(NotationKeys::kRerolled, numbers(die.rerolled));
    if (!die.parts.empty())
        object.insert(NotationKeys::kParts, numbers(die.parts));
    return object;
}

// `term.term` is an index into the expression's terms, so the repetition must come from this same
// expression; the index is not checked here.
QJsonObject repetitionObject(const Expression& expression, const Repetition& repetition)
{
    QJsonArray terms;
    for (const TermRoll& term : repetition.terms) {
        QJsonArray dice;
        for (const Die& die : term.dice)
            dice.append(dieObject(die));
        QJsonObject object{
            {NotationKeys::kTerm, expression.terms[static_cast<std::size_t>(term.term)].text.simplified()},
            {NotationKeys::kValue, term.value},
            {NotationKeys::kDice, dice},
        };
        if (term.capped)
            object.insert(NotationKeys::kCapped, true);
        terms.append(object);
    }
    return {{NotationKeys::kTotal, repetition.total}, {NotationKeys::kTerms, terms}};
}
} // namespace

LogEntry entry(const Roll& roll)
{
    const Expression& expression = roll.expression;
    // simplified() also shrinks inner runs of blanks to one, so the typed text fits on one line
    // even if it held line breaks.
    const QString typed = expression.text.simplified();
    QStringList detail{ResultLines::item(QStringLiteral("Expression"), typed)};
    QJsonArray totals;
    QJsonArray rolls;
    for (std::size_t r = 0; r < roll.repetitions.size(); ++r) {
        const Repetition& repetition = roll.repetitions[r];
        totals.append(repetition.total);
        rolls.append(repetitionObject(expression, repetition));
        // Tests the typed form, not the count, so "1x 2d6" also gets "Roll 1" and "Totals" lines.
        // The JSON was appended before this branch and keeps every die, while the text of a
        // repetition stays one line.
        if (expression.repeated) {
            detail << ResultLines::item(QStringLiteral("Roll %1").arg(r + 1), repetitionText(expression, repetition));
            continue;
        }
        // Without a repeat, each term gets its own line and the total follows: "2d6+3" gives the
        // expression, "2d6" and "Total", plus a line after the term if its explosions were capped.
        for (const TermRoll& term : repetition.terms) {
            detail << ResultLines::item(expression.terms[static_cast<std::size_t>(term.term)].text.simplified(),
                                        diceText(term));
            if (term.capped)
                detail << QStringLiteral("Explosions capped at %1").arg(kMaxExplosions);
        }
        detail << ResultLines::item(QStringLiteral("Total"), QString::number(repetition.total));
    }
    if (expression.repeated) {
        QStringList shown;
        for (const Repetition& repetition : roll.repetitions)
            shown << QString::number(repetition.total);
        detail << ResultLines::item(QStringLiteral("Totals"), shown.join(QStringLiteral(", ")));
    }

    // The canonical text leaves out the repeat prefix because the count has its own key. Minimum
    // and maximum are the bounds of one repetition, so compare them with the entries of the totals
    // list.
    QJsonObject data{
        {NotationKeys::kExpression, typed},
        {NotationKeys::kCanonical, canonical(expression, false)},
        {NotationKeys::kRepeats, expression.repeats},
        {NotationKeys::kMinimum, expression.minimum},
        {NotationKeys::kMaximum, expression.maximum},
        {NotationKeys::kTotal, roll.total()},
        {NotationKeys::kTotals, totals},
        {NotationKeys::kRolls, rolls},
    };
    if (roll.capped())
        data.insert(NotationKeys::kCapped, true);
    return {.tool = QString(kTool),
            .summary = line(roll),
            .detail = detail,
            .data = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact))};
}
} // namespace NotationLog
