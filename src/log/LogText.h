// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log/LogEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The session log's entries as text: for the list, the clipboard and the exports.
// Each tool is named as it made itself known (LogTools).
namespace LogText {
/// The entries as plain text for the clipboard, oldest first: per entry a line
/// "yyyy-MM-dd HH:mm:ss  Tool: summary" (local time), its note and its detail
/// lines indented by two blanks; entries divided by an empty line.
QString plainText(const QList<LogEntry>& entries);

/// `text` with every character Markdown gives a meaning to escaped by a backslash
/// and its line breaks turned into blanks.
QString escapeMarkdown(const QString& text);

/// The entries as Markdown, oldest first: a level-2 heading per game session,
/// a list item per entry ("HH:mm Tool: summary"), its note in italics and its
/// detail (a weapon's report) as an indented block that keeps its lines.
QByteArray markdown(const QList<LogEntry>& entries);

/// The entries as CSV (RFC 4180, UTF-8, CRLF, a header row), oldest first:
/// time (local, yyyy-MM-dd HH:mm:ss), session, tool, summary, detail (its
/// lines joined by LF), note.
QByteArray csv(const QList<LogEntry>& entries);

/// One CSV field, quoted where it holds a comma, a quote, a line break or
/// blanks at its ends.
QString csvField(const QString& text);

/// The entries as a JSON array, oldest first: objects with "time" (ISO 8601,
/// UTC), "session", "tool", "summary", "detail" (an array of lines), "note"
/// and "data" (the tool's values).
QByteArray json(const QList<LogEntry>& entries);
} // namespace LogText
