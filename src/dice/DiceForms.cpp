#include "app/Forms.h"

#include "app/FormRegistry.h"
#include "dice/DiceWindow.h"

void registerDiceForms(FormRegistry& registry)
{
    registry.add(QStringLiteral("frmDice"), [] { return new DiceWindow; });
}
