#include "app/Forms.h"

#include "app/FormRegistry.h"

void registerDiceForms(FormRegistry&)
{
}
