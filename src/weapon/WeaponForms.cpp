// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Forms.h"

#include "weapon/PrintWindow.h"
#include "weapon/WeaponWindow.h"

#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "log/LogTools.h"
#include "weapon/WeaponLogEntry.h"

void registerWeaponForms(FormRegistry& registry)
{
    // A weapon's summary begins with the name the game master gave it.
    LogTools::add(WeaponLog::kTool, WeaponLog::kToolName, true);
    registry.add(FormNames::kWeapon, [] { return new WeaponWindow; });
    registry.add(FormNames::kPrint, [] { return new PrintWindow; });
}
