// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Forms.h"

#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "log/LogTools.h"
#include "morale/MoraleLogEntry.h"
#include "morale/MoraleRatingWindow.h"
#include "morale/MoraleRollWindow.h"
#include "morale/MoraleState.h"
#include "morale/SituationWindow.h"

// Registers the morale tool with the session log and gives the form registry one factory for each
// morale window; no window is built here. The lambdas use one static state, so the windows share a
// rating and a total.
void registerMoraleForms(FormRegistry& registry)
{
    LogTools::add(MoraleLog::kTool, MoraleLog::kToolName);
    // The entries the three windows share, for the whole run.
    static MoraleState state;
    registry.add(FormNames::kMoraleRoll, [] { return new MoraleRollWindow(state); });
    registry.add(FormNames::kMoraleRating, [] { return new MoraleRatingWindow(state); });
    registry.add(FormNames::kSituation, [] { return new SituationWindow(state); });
}
