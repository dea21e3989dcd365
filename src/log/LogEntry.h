// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

/// One result kept in the session log.
struct LogEntry
{
    qint64 id = 0;        // 0 until stored
    QDateTime time{};     // UTC; set when recorded
    QString tool{};       // the key of the tool that wrote it (LogTools)
    QString summary{};    // one line a game master can scan
    QStringList detail{}; // the lines Copy Results gives; a weapon's report
    QString note{};       // the game master's own words
    QString session{};    // the game session the entry belongs to
    QString data{};       // a JSON object text with the tool's values
};

/// The key of an entry's values that lists the files its result was saved to (LogStore::addPath).
inline constexpr QLatin1String kLogPathsKey{"paths"};

/// Which entries a list or an export shows; empty members do not filter.
struct LogFilter
{
    QString tool{};
    QString session{};
    QString text{};   // found in the summary, the detail or the note, case-insensitive
    QDateTime from{}; // inclusive
    QDateTime to{};   // exclusive

    /// The first moment of the span of `days` local days that ends on `today`:
    /// the start of its first day as the local time zone has it (01:00 on a
    /// day whose clocks skip midnight); invalid, so no limit, for `days` 0 or less.
    static QDateTime spanStart(int days, const QDate& today)
    {
        return days > 0 ? today.addDays(1 - days).startOfDay() : QDateTime();
    }
};

/// A piece of the game master's own work kept in the log's file beside the
/// entries (a table of their own, say): the log stores it and knows nothing
/// of what it holds. Clearing or deleting entries never touches it.
struct StoredDocument
{
    QString id{};      // its identity, chosen by the caller
    QString kind{};    // what it is, the key of the folder that owns it
    QString name{};    // what lists show and sort by
    QString body{};    // the owner's text, as the owner wrote it
    QString state{};   // what changes by use rather than by editing (a deck's drawn rows)
    qint64 revision{}; // raised by each save; 0 for one never stored
};

/// A store's answer: empty `error` when it succeeded, else a text for the user.
struct LogResult
{
    QString error{};

    bool ok() const { return error.isEmpty(); }
    static LogResult failure(const QString& text) { return {text}; }
};
