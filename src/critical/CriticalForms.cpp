// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Forms.h"

#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "critical/CriticalLogEntry.h"
#include "critical/CriticalWindow.h"
#include "log/LogTools.h"

// Gives the session log this tool's key and display name, then registers a factory that makes a
// new CriticalWindow per call.
void registerCriticalForms(FormRegistry& registry)
{
    LogTools::add(CriticalLog::kTool, CriticalLog::kToolName);
    registry.add(FormNames::kCritical, [] { return new CriticalWindow; });
}
