#include "app/Forms.h"

#include "app/FormRegistry.h"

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
}
