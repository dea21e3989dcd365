#include "app/Forms.h"

#include "app/FormRegistry.h"
#include "morale/MoraleRatingWindow.h"
#include "morale/MoraleRollWindow.h"
#include "morale/SituationWindow.h"

void registerMoraleForms(FormRegistry& registry)
{
    registry.add(QStringLiteral("frmMoraleRoll"), [] { return new MoraleRollWindow; });
    registry.add(QStringLiteral("frmMorale"), [] { return new MoraleRatingWindow; });
    registry.add(QStringLiteral("frmSituation"), [] { return new SituationWindow; });
}
