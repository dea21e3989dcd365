// SPDX-License-Identifier: GPL-3.0-or-later
#include "morale/MoraleRatings.h"

#include <cstddef>

QString categoryRatingText(int index)
{
    return FormatInteger(kMoraleCategories.at(static_cast<std::size_t>(index)).rating);
}

RatingVerdict judgeRating(const QString& text)
{
    double rating = 0;
    try {
        rating = ParseReal(text);
    } catch (const TypeMismatch&) {
        return RatingVerdict::NotANumber;
    } catch (const Overflow&) {
        // Digits beyond the range of a real are far above the highest rating.
        return RatingVerdict::OutOfRange;
    }
    if (rating < kLowestRating || rating > kHighestRating)
        return RatingVerdict::OutOfRange;
    return RatingVerdict::Accepted;
}
