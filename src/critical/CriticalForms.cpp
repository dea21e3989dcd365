// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Forms.h"

#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "critical/CriticalWindow.h"

void registerCriticalForms(FormRegistry& registry)
{
    registry.add(FormNames::kCritical, [] { return new CriticalWindow; });
}
