// SPDX-License-Identifier: GPL-3.0-or-later
#include "morale/MoraleSummary.h"

#include "app/ResultLines.h"

namespace {
// Pairs each caption with the summary field that supplies its value; moraleSummaryText passes the
// whole table to ResultLines, which builds the text.
constexpr ResultLines::Field<MoraleSummary> kItems[] = {
    {"Morale", &MoraleSummary::rating},
    {"Adjustments", &MoraleSummary::adjustments},
    {"Roll", &MoraleSummary::roll},
    {"Suceeded", &MoraleSummary::outcome},
};
} // namespace

QString moraleSummaryText(const MoraleSummary& check)
{
    return ResultLines::text<MoraleSummary>(check, kItems);
}
