// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Forms.h"

#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "dice/DiceLogEntry.h"
#include "dice/DiceWindow.h"
#include "log/LogTools.h"

// Adds the dice tool's key and name to LogTools, and a factory that makes a new DiceWindow for
// each call.
void registerDiceForms(FormRegistry& registry)
{
    LogTools::add(DiceLog::kTool, DiceLog::kToolName);
    registry.add(FormNames::kDice, [] { return new DiceWindow; });
}
