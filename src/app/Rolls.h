// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Conversions.h"

/// Next value of the shared random source: 0 <= r < 1.
float UniformRandom();

/// Reseeds the shared random source; every roll action calls it once first.
void ReseedRandom();

/// RoundToInteger(UniformRandom() * n + b): b ... b + n, the two ends half as likely.
Integer RoundedRoll(int n, int b);

/// Floor(UniformRandom() * n + b): b ... b + n - 1, all equally likely.
double FlooredRoll(int n, int b);
