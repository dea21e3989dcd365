// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/NotationText.h"

namespace Notation {
namespace {
QString dieText(const Die& die)
{
    QString text;
    if (die.dropped)
        text += QStringLiteral("dropped ");
    text += QString::number(die.value);
    if (!die.parts.empty()) {
        QStringList parts;
        for (const int part : die.parts)
            parts << QString::number(part);
        text += QStringLiteral(" (") + parts.join(QLatin1Char('+')) + QLatin1Char(')');
    }
    if (!die.rerolled.empty()) {
        QStringList faces;
        for (const int face : die.rerolled)
            faces << QString::number(face);
        text += QStringLiteral(" (rerolled ") + faces.join(QStringLiteral(" and ")) + QLatin1Char(')');
    }
    if (die.exploded && die.parts.empty())
        text += QStringLiteral(" exploded");
    if (die.success)
        text += QStringLiteral(" success");
    if (die.failure)
        text += QStringLiteral(" failure");
    return text;
}

// The text typed, each run of blanks (line breaks too) one space.
QString shown(const QString& text)
{
    return text.simplified();
}
} // namespace

QString diceText(const TermRoll& term)
{
    QStringList dice;
    dice.reserve(static_cast<qsizetype>(term.dice.size()));
    for (const Die& die : term.dice)
        dice << dieText(die);
    return dice.join(QStringLiteral(", "));
}

QString repetitionText(const Expression& expression, const Repetition& repetition)
{
    QStringList groups;
    const bool named = repetition.terms.size() > 1;
    for (const TermRoll& term : repetition.terms) {
        const QString dice = diceText(term);
        groups << (named
                       ? shown(expression.terms[static_cast<std::size_t>(term.term)].text) + QStringLiteral(": ") + dice
                       : dice);
        if (term.capped)
            groups << QStringLiteral("explosions capped at %1").arg(kMaxExplosions);
    }
    groups << QStringLiteral("total %1").arg(repetition.total);
    return groups.join(QStringLiteral("; "));
}

QString line(const Roll& roll)
{
    if (!roll.ok())
        return roll.error;
    const QString head = shown(roll.expression.text) + QStringLiteral(": ");
    if (!roll.expression.repeated)
        return head + repetitionText(roll.expression, roll.repetitions.front());
    QStringList totals;
    for (const Repetition& repetition : roll.repetitions)
        totals << QString::number(repetition.total);
    return head + QStringLiteral("totals ") + totals.join(QStringLiteral(", "));
}

QStringList lines(const Roll& roll)
{
    QStringList result{line(roll)};
    if (!roll.ok() || !roll.expression.repeated)
        return result;
    for (std::size_t r = 0; r < roll.repetitions.size(); ++r)
        result << QStringLiteral("roll %1: %2").arg(r + 1).arg(repetitionText(roll.expression, roll.repetitions[r]));
    return result;
}
} // namespace Notation
