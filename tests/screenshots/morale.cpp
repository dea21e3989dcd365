#include "Shots.h"

void shootMorale(const QDir&)
{
}
