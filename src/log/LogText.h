// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log/LogEntry.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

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

/// A cell of the game master's own text for a spreadsheet: prefixed by `'`
/// where it begins with a character that makes a spreadsheet read it as a
/// formula (=, +, -, @, a tab or a carriage return), else as it is.
QString spreadsheetText(const QString& text);

/// The entries as a JSON array, oldest first: objects with "time" (ISO 8601,
/// UTC), "session", "tool", "summary", "detail" (an array of lines), "note"
/// and "data" (the tool's values).
QByteArray json(const QList<LogEntry>& entries);

/// The entries as json() writes them, in the order given.
QByteArray jsonInOrder(const QList<LogEntry>& entries);

/// One entry as json() writes it.
QJsonObject jsonObject(const LogEntry& entry);

/// The entry an object of json() stands for (its id 0), or nothing when the
/// object lacks a valid time, a tool or a summary.
std::optional<LogEntry> fromJsonObject(const QJsonObject& object);

/// The largest JSON text readJson() reads.
constexpr qsizetype kMaxJsonBytes = 64 * 1024 * 1024;

/// The entries of a JSON array as json() writes it, in its order. Objects
/// that stand for no entry are left out; `skipped` (when given) counts them.
/// Nothing when `bytes` is larger than kMaxJsonBytes or no JSON array;
/// `error` (when given) then says why.
std::optional<QList<LogEntry>> readJson(const QByteArray& bytes, QString* error = nullptr, int* skipped = nullptr);
} // namespace LogText
