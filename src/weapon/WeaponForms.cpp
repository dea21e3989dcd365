#include "app/Forms.h"

#include "weapon/PrintWindow.h"
#include "weapon/WeaponWindow.h"

#include "app/FormRegistry.h"

void registerWeaponForms(FormRegistry& registry)
{
    registry.add(QStringLiteral("frmWeapon"), [] { return new WeaponWindow; });
    registry.add(QStringLiteral("frmPrint"), [] { return new PrintWindow; });
}
