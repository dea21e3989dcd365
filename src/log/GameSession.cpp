// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/GameSession.h"

#include <cstdlib>

// Picks the session for each log entry from the current name, whether it was given by hand, and
// the last entry's time. Entries must reach place in the order they are made, since each call
// moves that time on.
bool GameSession::isGap(const QDateTime& last, const QDateTime& next)
{
    return !last.isValid() || std::llabs(last.secsTo(next)) >= kGapSecs;
}

void GameSession::restore(const QString& name, bool named, const QDateTime& lastEntry)
{
    m_name = name;
    m_named = named && !name.isEmpty();
    m_last = lastEntry;
}

void GameSession::start(const QString& name)
{
    m_name = name.trimmed();
    m_named = !m_name.isEmpty();
}

QString GameSession::place(const QDateTime& time)
{
    if (m_name.isEmpty() || (!m_named && isGap(m_last, time))) {
        // Entries at 23:00 and 02:00 are three hours apart, so the second keeps the first one's
        // date.
        m_name = time.toLocalTime().date().toString(Qt::ISODate);
        m_named = false;
    }
    m_last = time;
    return m_name;
}
