#include "Shots.h"

void shootDice(const QDir&)
{
}
