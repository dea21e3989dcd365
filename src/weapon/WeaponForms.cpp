#include "app/Forms.h"

#include "app/FormRegistry.h"

void registerWeaponForms(FormRegistry&)
{
}
