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
    LogTools::add(WeaponLog::kTool, WeaponLog::kToolName);
    registry.add(FormNames::kWeapon, [] { return new WeaponWindow; });
    registry.add(FormNames::kPrint, [] { return new PrintWindow; });
}
