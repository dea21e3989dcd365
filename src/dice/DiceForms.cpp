// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Forms.h"

#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "dice/DiceWindow.h"

void registerDiceForms(FormRegistry& registry)
{
    registry.add(FormNames::kDice, [] { return new DiceWindow; });
}
