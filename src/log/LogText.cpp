// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogText.h"

#include "log/LogFields.h"
#include "log/LogTools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {
// Writes log entries as plain text, Markdown, CSV and JSON, and reads the JSON back. plainText(),
// markdown(), csv() and json() first go through oldestFirst(), which sorts its own copy by time
// and then id, so the caller's list keeps its order; jsonInOrder() leaves the order to its caller.
// Escaping is done field by field before the pieces are joined, since afterwards text and markup
// could not be told apart. Reading runs from readJson() through fromJsonObject(), which mirrors
// jsonObject() key by key: a key changed in one must change in the other.
QList<LogEntry> oldestFirst(QList<LogEntry> entries)
{
    // Entries equal in both time and id keep the order given, as the sort is stable; this matters
    // for entries read from JSON, which carry no id of their own.
    std::stable_sort(entries.begin(), entries.end(), [](const LogEntry& a, const LogEntry& b) {
        return a.time != b.time ? a.time < b.time : a.id < b.id;
    });
    return entries;
}

} // namespace

namespace LogText {
using LogFields::oneLine;

QString plainText(const QList<LogEntry>& entries)
{
    QStringList blocks;
    for (const LogEntry& entry : oldestFirst(entries)) {
        QStringList lines{entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                          QStringLiteral("  ") + LogTools::name(entry.tool) + QStringLiteral(": ") + entry.summary};
        // Trimmed before the test, so a note of nothing but blanks adds no line.
        if (const QString note = entry.note.trimmed(); !note.isEmpty())
            lines << QStringLiteral("  Note: ") + oneLine(note);
        for (const QString& line : entry.detail)
            lines << QStringLiteral("  ") + line;
        blocks << lines.join(QLatin1Char('\n'));
    }
    return blocks.join(QStringLiteral("\n\n"));
}

QString escapeMarkdown(const QString& text)
{
    // The backslash is in the set itself, or one typed by the user would swallow the escape after
    // it. Marks that count only at a line's start, such as "- ", need no escape: markdown() puts
    // other characters before the text on its line.
    static const QString special = QStringLiteral("\\`*_{}[]()<>#!|~&");
    QString escaped;
    // Room for the worst case, a backslash before each character.
    escaped.reserve(text.size() * 2);
    for (const QChar c : oneLine(text)) {
        if (special.contains(c))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QByteArray markdown(const QList<LogEntry>& entries)
{
    QString text = QStringLiteral("# Session log\n");
    QString session;
    bool first = true;
    for (const LogEntry& entry : oldestFirst(entries)) {
        // `first` is needed because `session` starts out empty: without it, a log that begins with
        // entries of no session would get no heading. Headings follow time, so sessions A, B, A
        // give three headings, not two.
        if (first || entry.session != session) {
            session = entry.session;
            first = false;
            text += QStringLiteral("\n## ") +
                    escapeMarkdown(session.isEmpty() ? QStringLiteral("No session") : session) + QStringLiteral("\n\n");
        }
        text += QStringLiteral("- ") + entry.time.toLocalTime().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') +
                escapeMarkdown(LogTools::name(entry.tool)) + QStringLiteral(": ") + escapeMarkdown(entry.summary) +
                QLatin1Char('\n');
        // Italics hold only between a word's first and last character: blanks at
        // a note's ends would leave its stars as they are.
        if (const QString note = oneLine(entry.note).trimmed(); !note.isEmpty())
            text += QStringLiteral("\n  *") + escapeMarkdown(note) + QStringLiteral("*\n");
        // An indented block inside the list item: its lines stand as they are,
        // with no character taken for markup.
        QStringList block;
        // Six blanks: the item's text starts two columns in, and an indented block needs four
        // more. Blank lines become empty ones, so that the loop below can find those at the end.
        for (const QString& line : entry.detail)
            block << (line.trimmed().isEmpty() ? QString() : QStringLiteral("      ") + oneLine(line));
        while (!block.isEmpty() && block.last().isEmpty())
            block.removeLast();
        // The leading line break makes an empty line, without which the block would be read as a
        // continuation of the paragraph above it.
        if (!block.isEmpty())
            text += QLatin1Char('\n') + block.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    }
    return text.toUtf8();
}

QString csvField(const QString& text)
{
    // The test for emptiness comes before front() and back(), which must not be called on an empty
    // string.
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, which must stay single: 5" gun
    // becomes "5"" gun".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString spreadsheetText(const QString& text)
{
    // Only the first character counts: +2 sword becomes '+2 sword, while a=b stays as it is.
    static const QString formula = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && formula.contains(text.front()) ? QLatin1Char('\'') + text : text;
}

QByteArray csv(const QList<LogEntry>& entries)
{
    QString text = QStringLiteral("time,session,tool,summary,detail,note\r\n");
    for (const LogEntry& entry : oldestFirst(entries)) {
        // The game master's own text is kept from a spreadsheet's formulas; the
        // program's own (a negative dice count, a number) stays as it is.
        const QString summary =
            LogTools::summaryIsUserText(entry.tool) ? spreadsheetText(entry.summary) : entry.summary;
        // The order must match the header row above, as nothing else ties a value to its column.
        const QStringList fields = {entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                    spreadsheetText(entry.session),
                                    LogTools::name(entry.tool),
                                    summary,
                                    entry.detail.join(QLatin1Char('\n')),
                                    spreadsheetText(entry.note.trimmed())};
        QStringList row;
        // Quoting comes last, so that an apostrophe from spreadsheetText() lands inside the
        // quotes. The other way round, a quoted field would begin with a quote and its formula
        // character would go unnoticed.
        for (const QString& field : fields)
            row << csvField(field);
        text += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QJsonObject jsonObject(const LogEntry& entry)
{
    QJsonObject object;
    // UTC with milliseconds keeps the moment independent of the reader's time zone and keeps
    // entries within the same second in order.
    object.insert(QStringLiteral("time"), entry.time.toUTC().toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("session"), entry.session);
    // The key, not the shown name, so that an entry read back still finds its tool through
    // LogTools.
    object.insert(QStringLiteral("tool"), entry.tool);
    object.insert(QStringLiteral("summary"), entry.summary);
    object.insert(QStringLiteral("detail"), QJsonArray::fromStringList(entry.detail));
    object.insert(QStringLiteral("note"), entry.note.trimmed());
    // Text that is no JSON object ends up as an empty object here.
    object.insert(QStringLiteral("data"), QJsonDocument::fromJson(entry.data.toUtf8()).object());
    return object;
}

QByteArray jsonInOrder(const QList<LogEntry>& entries)
{
    QJsonArray array;
    for (const LogEntry& entry : entries)
        array.append(jsonObject(entry));
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

QByteArray json(const QList<LogEntry>& entries)
{
    return jsonInOrder(oldestFirst(entries));
}

std::optional<LogEntry> fromJsonObject(const QJsonObject& object)
{
    LogEntry entry;
    entry.time = QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs).toUTC();
    entry.tool = object.value(QStringLiteral("tool")).toString();
    entry.summary = object.value(QStringLiteral("summary")).toString();
    // A missing summary and an empty one both read as an empty string, hence the separate
    // isString(): an empty summary is accepted, a missing one is not. An empty tool key is
    // refused.
    if (!entry.time.isValid() || entry.tool.isEmpty() || !object.value(QStringLiteral("summary")).isString())
        return std::nullopt;
    entry.session = object.value(QStringLiteral("session")).toString();
    // From here on nothing is required: a missing or mistyped value reads as empty.
    for (const QJsonValue& line : object.value(QStringLiteral("detail")).toArray())
        entry.detail << line.toString();
    entry.note = object.value(QStringLiteral("note")).toString();
    // Written anew as compact JSON, so the values survive but not the original spacing; without
    // "data" the result is {}.
    entry.data = QString::fromUtf8(
        QJsonDocument(object.value(QStringLiteral("data")).toObject()).toJson(QJsonDocument::Compact));
    return entry;
}

std::optional<QList<LogEntry>> readJson(const QByteArray& bytes, QString* error, int* skipped)
{
    // Set before any return, so the caller's count is valid after a failure too.
    if (skipped)
        *skipped = 0;
    // Checked before parsing, which builds the whole document in memory. Exactly 64 MiB still
    // passes.
    if (bytes.size() > kMaxJsonBytes) {
        if (error)
            *error = QStringLiteral("the file is larger than %1 MiB").arg(kMaxJsonBytes / (1024 * 1024));
        return std::nullopt;
    }
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
    // Valid JSON with an object at the top fails here too, with its own message; an empty array
    // passes and gives an empty list.
    if (parsed.error != QJsonParseError::NoError || !document.isArray()) {
        if (error)
            *error = parsed.error != QJsonParseError::NoError ? parsed.errorString()
                                                              : QStringLiteral("the file holds no list of entries");
        return std::nullopt;
    }
    QList<LogEntry> entries;
    for (const QJsonValue& value : document.array()) {
        // A value that is no object turns into an empty one, fails for want of a time and counts
        // as skipped like any other.
        if (const std::optional<LogEntry> entry = fromJsonObject(value.toObject()))
            entries << *entry;
        else if (skipped)
            ++*skipped;
    }
    return entries;
}
} // namespace LogText
