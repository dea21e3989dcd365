#include "Shots.h"

void shootCritical(const QDir&)
{
}
