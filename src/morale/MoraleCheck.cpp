// SPDX-License-Identifier: GPL-3.0-or-later
#include "morale/MoraleCheck.h"

#include "app/Rolls.h"

// Works out a morale check: a target from two texts, a random roll, their comparison and its
// wording.
Integer rollMorale()
{
    ReseedRandom();
    return RoundToInteger(FlooredRoll(kMoraleRollN, kMoraleRollB));
}

Integer moraleTarget(const QString& rating, const QString& total)
{
    // Each part is floored before adding: 17.6 and 1.7 give 17 + 1 = 18, not 19.
    const double ratingPart = Floor(ParseReal(rating));
    const double totalPart = Floor(ParseReal(total));
    return RoundToInteger(ratingPart + totalPart);
}

bool moraleSucceeds(Integer target, Integer roll)
{
    return target >= roll;
}

QString moraleResultText(bool succeeded)
{
    return succeeded ? QStringLiteral("True") : QStringLiteral("False");
}
