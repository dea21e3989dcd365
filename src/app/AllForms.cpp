// SPDX-License-Identifier: GPL-3.0-or-later
// Every tool's windows, and the entry points of the tools module that holds
// them (ToolsModule.h): built with the tools, above the ground.
#include "app/CommandLine.h"
#include "app/FormRegistry.h"
#include "app/Forms.h"

#include <QtGlobal>

void registerAllForms()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    FormRegistry& registry = FormRegistry::instance();
    registerDiceForms(registry);
    registerCriticalForms(registry);
    registerMoraleForms(registry);
    registerWeaponForms(registry);
    registerLogService(registry);
    registerSessionLogForms(registry);
    registerTablesForms(registry);
}

extern "C" {
Q_DECL_EXPORT const char* wyrmhold_tools_version()
{
    return WYRMHOLD_VERSION;
}

Q_DECL_EXPORT void wyrmhold_tools_register()
{
    registerAllForms();
}

Q_DECL_EXPORT int wyrmhold_tools_roll(const QString& expression, bool log)
{
    return runRollCommand(expression, log);
}
}
