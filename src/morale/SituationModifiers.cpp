/*
 * Moves a total held as text by one modifier and formats it again.
 */
#include "morale/SituationModifiers.h"

#include "app/Conversions.h"

QString adjustTotal(const QString& total, int modifier, bool ticked)
{
    const double current = ParseReal(total);
    return FormatReal(ticked ? current + modifier : current - modifier);
}
