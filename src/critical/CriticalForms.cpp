#include "app/Forms.h"

#include "app/FormRegistry.h"
#include "critical/CriticalWindow.h"

void registerCriticalForms(FormRegistry& registry)
{
    registry.add(QStringLiteral("frmCritical"), [] { return new CriticalWindow; });
}
