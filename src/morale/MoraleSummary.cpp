#include "morale/MoraleSummary.h"

#include "app/ResultLines.h"

QString moraleSummaryText(const MoraleSummary& check)
{
    using ResultLines::item;
    return ResultLines::join({
        item(QStringLiteral("Morale"), check.rating),
        item(QStringLiteral("Adjustments"), check.adjustments),
        item(QStringLiteral("Roll"), check.roll),
        item(QStringLiteral("Suceeded"), check.outcome),
    });
}
