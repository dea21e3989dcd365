#include "app/Forms.h"

#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "morale/MoraleRatingWindow.h"
#include "morale/MoraleRollWindow.h"
#include "morale/SituationWindow.h"

void registerMoraleForms(FormRegistry& registry)
{
    registry.add(FormNames::kMoraleRoll, [] { return new MoraleRollWindow; });
    registry.add(FormNames::kMoraleRating, [] { return new MoraleRatingWindow; });
    registry.add(FormNames::kSituation, [] { return new SituationWindow; });
}
