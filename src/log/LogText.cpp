// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogText.h"

#include "log/LogFields.h"
#include "log/LogTools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {
QList<LogEntry> oldestFirst(QList<LogEntry> entries)
{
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
        if (!entry.note.isEmpty())
            lines << QStringLiteral("  Note: ") + oneLine(entry.note);
        for (const QString& line : entry.detail)
            lines << QStringLiteral("  ") + line;
        blocks << lines.join(QLatin1Char('\n'));
    }
    return blocks.join(QStringLiteral("\n\n"));
}

QString escapeMarkdown(const QString& text)
{
    static const QString special = QStringLiteral("\\`*_{}[]()<>#!|~&");
    QString escaped;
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
        if (first || entry.session != session) {
            session = entry.session;
            first = false;
            text += QStringLiteral("\n## ") +
                    escapeMarkdown(session.isEmpty() ? QStringLiteral("No session") : session) + QStringLiteral("\n\n");
        }
        text += QStringLiteral("- ") + entry.time.toLocalTime().toString(QStringLiteral("HH:mm")) + QLatin1Char(' ') +
                escapeMarkdown(LogTools::name(entry.tool)) + QStringLiteral(": ") + escapeMarkdown(entry.summary) +
                QLatin1Char('\n');
        if (!entry.note.isEmpty())
            text += QStringLiteral("\n  *") + escapeMarkdown(entry.note) + QStringLiteral("*\n");
        // An indented block inside the list item: its lines stand as they are,
        // with no character taken for markup.
        QStringList block;
        for (const QString& line : entry.detail)
            block << (line.trimmed().isEmpty() ? QString() : QStringLiteral("      ") + oneLine(line));
        while (!block.isEmpty() && block.last().isEmpty())
            block.removeLast();
        if (!block.isEmpty())
            text += QLatin1Char('\n') + block.join(QLatin1Char('\n')) + QStringLiteral("\n\n");
    }
    return text.toUtf8();
}

QString csvField(const QString& text)
{
    const bool quote = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray csv(const QList<LogEntry>& entries)
{
    QString text = QStringLiteral("time,session,tool,summary,detail,note\r\n");
    for (const LogEntry& entry : oldestFirst(entries)) {
        const QStringList fields = {entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                    entry.session,
                                    LogTools::name(entry.tool),
                                    entry.summary,
                                    entry.detail.join(QLatin1Char('\n')),
                                    entry.note};
        QStringList row;
        for (const QString& field : fields)
            row << csvField(field);
        text += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QByteArray json(const QList<LogEntry>& entries)
{
    QJsonArray array;
    for (const LogEntry& entry : oldestFirst(entries)) {
        QJsonObject object;
        object.insert(QStringLiteral("time"), entry.time.toUTC().toString(Qt::ISODateWithMs));
        object.insert(QStringLiteral("session"), entry.session);
        object.insert(QStringLiteral("tool"), entry.tool);
        object.insert(QStringLiteral("summary"), entry.summary);
        object.insert(QStringLiteral("detail"), QJsonArray::fromStringList(entry.detail));
        object.insert(QStringLiteral("note"), entry.note);
        object.insert(QStringLiteral("data"), QJsonDocument::fromJson(entry.data.toUtf8()).object());
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
} // namespace LogText
