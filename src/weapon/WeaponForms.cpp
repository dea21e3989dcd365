// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Forms.h"

#include "weapon/PrintWindow.h"
#include "weapon/WeaponWindow.h"

#include "app/FormNames.h"
#include "app/FormRegistry.h"

void registerWeaponForms(FormRegistry& registry)
{
    registry.add(FormNames::kWeapon, [] { return new WeaponWindow; });
    registry.add(FormNames::kPrint, [] { return new PrintWindow; });
}
