// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/// One morale check as the roll window shows it, every value as its text.
struct MoraleSummary
{
    QString rating;
    QString adjustments;
    QString roll;
    QString outcome; // "True" or "False"
};

/// The check as copied out of the roll window, one line per item under the
/// window's own captions: "Morale", "Adjustments", "Roll", "Suceeded".
QString moraleSummaryText(const MoraleSummary& check);
