// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableFormats.h"

#include "tables/TableCsv.h"
#include "tables/TableFoundry.h"
#include "tables/TableJson.h"
#include "tables/TableMarkdown.h"

#include <QFileInfo>

namespace Tables {
namespace {
// Routes table files to the reader or writer of their format, and settles formats and file names.
// importTables() decodes the bytes once, so the readers start from valid text; exportTables()
// picks the writer. formatOf() chooses a format from a file's name and first bytes, while
// fileNameFor() builds a name with a suffix that formatOf() knows; the two JSON formats share one
// and are told apart by content.
constexpr int kMaxFileBaseLength = 100;

} // namespace

Imported importTables(const QByteArray& bytes, Format format, const QString& sourceName)
{
    const Exchange::Decoded decoded = Exchange::decode(bytes);
    if (!decoded.error.isEmpty())
        return Exchange::failed(decoded.error);
    switch (format) {
    case Format::Csv:
        return Csv::read(decoded.text, sourceName);
    case Format::Markdown:
        return Markdown::read(decoded.text, sourceName);
    // No source name is passed, since a table in this format has to carry its own name.
    case Format::Foundry:
        return Foundry::read(decoded.text);
    case Format::Json:
        return Json::read(decoded.text);
    }
    return Exchange::failed(QStringLiteral("an unknown format"));
}

QByteArray exportTables(const QList<ExchangedTable>& tables, Format format)
{
    switch (format) {
    case Format::Csv:
        return tables.size() == 1 ? Csv::write(tables.first()) : QByteArray();
    case Format::Markdown:
        return Markdown::write(tables);
    case Format::Foundry:
        return Foundry::write(tables);
    case Format::Json:
        return Json::write(tables);
    }
    return {};
}

Format formatOf(const QString& fileName, const QByteArray& start)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return Format::Csv;
    if (suffix == QLatin1String("md") || suffix == QLatin1String("markdown"))
        return Format::Markdown;
    const QByteArray head = start.trimmed();
    // trimmed() does not remove a byte order mark, hence the tests with one before the bracket.
    const bool json = suffix == QLatin1String("json") || head.startsWith('{') || head.startsWith('[') ||
                      head.startsWith("\xEF\xBB\xBF{") || head.startsWith("\xEF\xBB\xBF[");
    // Both the field name and the marker must lie within `start`, so the caller has to pass enough
    // of the file for our own JSON to be recognised.
    if (json)
        return start.contains("\"format\"") && start.contains(Json::kFormatMarker) ? Format::Json : Format::Foundry;
    if (head.startsWith('#') || head.startsWith('|'))
        return Format::Markdown;
    return Format::Csv;
}

QString fileNameFor(const QString& tableName, Format format)
{
    static const QString reservedCharacters = QStringLiteral("<>:\"/\\|?*");
    QString base;
    // "Day/Night..." becomes "Day_Night." in this loop; the last dot goes when the ends are
    // trimmed.
    for (const QChar c : tableName) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            reservedCharacters.contains(c))
            base += QLatin1Char('_');
        else if (c == QLatin1Char('.') && base.endsWith(QLatin1Char('.')))
            continue; // no ".."
        else
            base += c;
    }
    // The cut comes before the trimming, because it can bring a blank or a dot to the end.
    if (base.size() > kMaxFileBaseLength) {
        base.truncate(kMaxFileBaseLength);
        if (base.back().isHighSurrogate())
            base.chop(1);
    }
    // Windows drops blanks and dots at a name's end; a leading dot hides a file.
    while (!base.isEmpty() && (base.back().isSpace() || base.back() == QLatin1Char('.')))
        base.chop(1);
    while (!base.isEmpty() && (base.front().isSpace() || base.front() == QLatin1Char('.')))
        base.remove(0, 1);
    // Reached by names of blanks and dots: " .. " is trimmed to nothing and becomes "table".
    if (base.isEmpty())
        base = QStringLiteral("table");
    static const QStringList reservedNames = [] {
        QStringList names{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
        for (int k = 1; k <= 9; ++k)
            names << QStringLiteral("COM%1").arg(k) << QStringLiteral("LPT%1").arg(k);
        return names;
    }();
    // Windows reserves these names with an extension too, so the part before the first dot
    // decides: "con.old" becomes "_con.old".
    const QString stem = base.section(QLatin1Char('.'), 0, 0).trimmed();
    if (reservedNames.contains(stem, Qt::CaseInsensitive))
        base.prepend(QLatin1Char('_'));
    switch (format) {
    case Format::Csv:
        return base + QLatin1String(".csv");
    case Format::Markdown:
        return base + QLatin1String(".md");
    case Format::Foundry:
    case Format::Json:
        break;
    }
    return base + QLatin1String(".json");
}
} // namespace Tables
