// SPDX-License-Identifier: GPL-3.0-or-later
#include "morale/MoraleState.h"

#include "app/Conversions.h"
#include "morale/MoraleCheck.h"

// Holds one rating and one modifier total and tells listeners of real changes only. Each setter
// stores the value before it emits, so a slot that reads the state back meets the new value.
MoraleState::MoraleState(QObject* parent) : QObject(parent), m_rating(QString::fromUtf8(kInitialRating)) {}

void MoraleState::setRating(const QString& rating)
{
    if (rating == m_rating)
        return;
    m_rating = rating;
    emit ratingChanged(m_rating);
}

QString MoraleState::totalText() const
{
    return FormatReal(m_total);
}

void MoraleState::setTotal(int total)
{
    if (total == m_total)
        return;
    m_total = total;
    emit totalChanged(totalText());
}

void MoraleState::adjust(int modifier, bool ticked)
{
    // Clearing a -6 box subtracts -6, which brings a total of -6 back to 0.
    setTotal(ticked ? m_total + modifier : m_total - modifier);
}
