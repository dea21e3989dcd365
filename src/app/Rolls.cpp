// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Rolls.h"

#include "app/RandomSource.h"

// Turns values drawn from the shared random source into rolls over a range, one draw for each
// roll.
float UniformRandom()
{
    return randomSource().next();
}

void ReseedRandom()
{
    randomSource().reseed();
}

Integer RoundedRoll(int n, int b)
{
    return RoundToInteger(static_cast<double>(UniformRandom()) * n + b);
}

double FlooredRoll(int n, int b)
{
    // FlooredRoll(6, 1) with a draw of 0.99 floors 6.94 to 6; 7 would need a draw of 1.
    return Floor(static_cast<double>(UniformRandom()) * n + b);
}
