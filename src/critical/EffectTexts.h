// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// How many effect texts there are; they are numbered 1 ... kEffectTextCount.
inline constexpr int kEffectTextCount = 283;

/// The effect text numbered `entry` (1 ... kEffectTextCount); empty for any other number.
QString effectText(int entry);
