// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

/// The game session the log's entries go into: one the game master named,
/// which goes on until another is named, or else one named by the local date
/// of the entry that began it, which goes on while entries follow each other
/// less than eight hours apart. "Apart" counts either way, so one entry made
/// while the clock was wrong does not hold every later entry in its session.
class GameSession
{
public:
    /// Entries this far apart or more begin a new dated session.
    static constexpr qint64 kGapSecs = 8 * 3600;

    /// True when an entry at `next` begins a new dated session after the
    /// entry at `last` (an invalid `last`: there was none).
    static bool isGap(const QDateTime& last, const QDateTime& next);

    /// The session a log file left going: its name, whether the game master
    /// named it, and the time of the file's newest entry (by the order the
    /// entries were written, not by their times).
    void restore(const QString& name, bool named, const QDateTime& lastEntry);

    /// The game master names a session; an empty name goes back to dated sessions.
    void start(const QString& name);

    /// The session an entry made at `time` goes into; from then on `time` is
    /// the last entry's.
    QString place(const QDateTime& time);

    /// The current session's name; empty until one is named or an entry names it.
    QString name() const { return m_name; }
    bool named() const { return m_named; }
    QDateTime lastEntry() const { return m_last; }

private:
    QString m_name;
    bool m_named = false;
    QDateTime m_last;
};
