// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Conversions.h"

#include <QString>

/// The rating every rating box starts with.
inline constexpr const char* kInitialRating = "18";
/// The adjustment total before any situation is ticked.
inline constexpr const char* kInitialTotal = "0";

/// The morale roll's range as FlooredRoll(n, b) takes it: a whole number b ... b + n.
inline constexpr int kMoraleRollN = 19;
inline constexpr int kMoraleRollB = 2;

/// One morale roll: reseeds the random source, then FlooredRoll(19, 2), a whole number 2 ... 20.
Integer rollMorale();

/// The number the roll must not exceed: RoundToInteger(Floor(rating) + Floor(total)), both read
/// with ParseReal. Throws TypeMismatch or Overflow when a text is not a number.
Integer moraleTarget(const QString& rating, const QString& total);

/// True when the check succeeds: the target is at least the roll.
bool moraleSucceeds(Integer target, Integer roll);

/// "True" or "False", the result as the roll window shows it.
QString moraleResultText(bool succeeded);
