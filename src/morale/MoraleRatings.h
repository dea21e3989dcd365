// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Conversions.h"

#include <QString>

#include <array>

/// A creature category of the rating window, with the rating it stands for
/// and the place of its option button (twips).
struct MoraleCategory
{
    const char* caption;
    Integer rating;
    int left;
    int top;
    int width;
};

inline constexpr std::array<MoraleCategory, 14> kMoraleCategories = {{
    {"Non-Intelligent monster", 18, 456, 240, 2496},
    {"Animal, normal and peaceful", 3, 456, 600, 2500},
    {"Animal, normal predator", 7, 456, 960, 2500},
    {"Animal intelligence monster", 12, 456, 1320, 2500},
    {"Semi-intelligence monster", 11, 456, 1680, 2500},
    {"Low intelligence", 10, 456, 2040, 2500},
    {"Average 0-level human", 7, 456, 2400, 2500},
    {"Mobs", 9, 3720, 240, 2500},
    {"Milita", 10, 3720, 600, 2500},
    {"Green or disorganized troops", 11, 3720, 960, 2500},
    {"Regular soldiers", 12, 3720, 1320, 2500},
    {"Elite soldiers", 14, 3720, 1680, 2500},
    {"Hirelings", 12, 3720, 2040, 2500},
    {"Henchmen", 15, 3720, 2400, 2500},
}};

/// Height of every category's option button (twips).
inline constexpr int kCategoryHeight = 372;

/// The lowest and highest rating the rating box accepts (both inclusive).
inline constexpr double kLowestRating = 0.0;
inline constexpr double kHighestRating = 20.0;

/// The message for a rating outside the accepted range, and the rating that replaces it.
inline constexpr const char* kRatingRangeMessage = "Must be between 0 - 20";
inline constexpr const char* kResetRating = "10";

/// The message for a rating that does not read as a number when "&Ok" is pressed.
inline constexpr const char* kRatingNotANumberMessage = "Must be an Integer";

/// The rating text that category `index` (0 ... 13) puts into the rating box.
QString categoryRatingText(int index);

enum class RatingVerdict {
    Accepted,   // a number from 0 to 20
    NotANumber, // empty, a lone sign, letters: nothing to range-check yet
    OutOfRange, // below 0, above 20, or too large to read
};

/// How the rating box judges `text`.
RatingVerdict judgeRating(const QString& text);
