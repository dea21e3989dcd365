#include "Shots.h"

void shootWeapon(const QDir&)
{
}
