// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableMarkdown.h"

#include "tables/TableLinks.h"
#include "tables/TableRange.h"

#include "notation/NotationExpression.h"

#include <QStringList>

#include <optional>

namespace Tables::Markdown {
namespace {
// Turns pipe tables in Markdown into tables and back. read() walks the non-blank lines once,
// keeping the last heading and deck line until a table uses them; a line with a pipe and a
// separator directly under it starts a table. rawCells() splits a line while it is still escaped
// and cellText() then unescapes each cell, so the two have to run in that order. A failed check
// ends the whole read with a message naming the line. write() puts out the same layout, and
// escaped() adds what cellText() takes away.
const QString kWeightHeader = QStringLiteral("Weight");
const QString kRangeHeader = QStringLiteral("Roll");
const QString kTextHeader = QStringLiteral("Result");

struct Line
{
    int number = 0; // from 1
    QString text;   // blanks at its ends dropped
};

// The lines that are not blank, blanks at their ends dropped.
QList<Line> linesOf(const QString& text, int* count)
{
    // Line numbers are kept while blank lines go, so read() sees a blank line as a gap between two
    // neighbours' numbers. `count` still includes the blank ones.
    QList<Line> lines;
    const QList<Exchange::TextLine> all = Exchange::textLines(text);
    for (const Exchange::TextLine& line : all) {
        const QString trimmed = line.text.trimmed();
        if (!trimmed.isEmpty())
            lines << Line{line.number, trimmed};
    }
    *count = int(all.size());
    return lines;
}

bool isAsciiPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60) || (u >= 0x7B && u <= 0x7E);
}

// A cell as written: at each pipe not escaped by a backslash.
QStringList rawCells(const QString& line)
{
    QStringList cells;
    qsizetype start = 0;
    for (qsizetype k = 0; k < line.size(); ++k) {
        // Whatever follows a backslash is passed over, so "\|" stays inside its cell, while in
        // "\\|" the first backslash escapes the second and the pipe splits.
        if (line.at(k) == QLatin1Char('\\')) {
            ++k;
            continue;
        }
        if (line.at(k) == QLatin1Char('|')) {
            cells << line.mid(start, k - start).trimmed();
            start = k + 1;
        }
    }
    // What follows the last pipe is added even when empty, so there is at least one cell to
    // return; callers use first() without a check. "| 1 | Wolf |" gives "", "1", "Wolf", "" here,
    // and the two empty ends are dropped below.
    cells << line.mid(start).trimmed();
    if (line.startsWith(QLatin1Char('|')))
        cells.removeFirst();
    if (cells.size() > 1 && cells.last().isEmpty() && line.endsWith(QLatin1Char('|'))) {
        // The pipe closing the row, unless it is escaped ("\|" at the end).
        qsizetype slashes = 0;
        for (qsizetype k = line.size() - 2; k >= 0 && line.at(k) == QLatin1Char('\\'); --k)
            ++slashes;
        if (slashes % 2 == 0)
            cells.removeLast();
    }
    return cells;
}

// A cell's text: "\x" for punctuation x read as x, "<br>" as a line break.
QString cellText(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype k = 0; k < raw.size(); ++k) {
        const QChar c = raw.at(k);
        // The text is read once from left to right, so "\<br>" comes out as the characters "<br>"
        // and not as a line break. A backslash at the very end is kept.
        if (c == QLatin1Char('\\') && k + 1 < raw.size() && isAsciiPunctuation(raw.at(k + 1))) {
            out += raw.at(++k);
        } else if (c == QLatin1Char('<')) {
            bool matched = false;
            for (const QLatin1String tag : {QLatin1String("<br>"), QLatin1String("<br/>"), QLatin1String("<br />")}) {
                if (QStringView(raw).mid(k, tag.size()).compare(tag, Qt::CaseInsensitive) == 0) {
                    out += QLatin1Char('\n');
                    k += tag.size() - 1;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                out += c;
        } else {
            out += c;
        }
    }
    return out;
}

bool isSeparator(const QString& line)
{
    // The line counts when each cell is one or more dashes with at most one colon at either end:
    // ":--:" passes, ":" alone is empty once stripped and fails. The number of cells is not held
    // against the header's.
    if (!line.contains(QLatin1Char('-')))
        return false;
    const QStringList cells = rawCells(line);
    if (cells.isEmpty())
        return false;
    for (const QString& cell : cells) {
        QStringView inner(cell);
        if (inner.startsWith(QLatin1Char(':')))
            inner = inner.mid(1);
        if (inner.endsWith(QLatin1Char(':')))
            inner.chop(1);
        if (inner.isEmpty() || inner.count(QLatin1Char('-')) != inner.size())
            return false;
    }
    return true;
}

// "# Name", "## Name #": the heading's text, or nothing for a line that is no heading.
std::optional<QString> headingText(const QString& line)
{
    qsizetype level = 0;
    while (level < line.size() && line.at(level) == QLatin1Char('#'))
        ++level;
    // One to six '#' and then a blank or the end of the line: "#Name" is no heading, while "#"
    // alone is one with empty text, which differs from nullopt.
    if (level == 0 || level > 6 || (level < line.size() && line.at(level) != QLatin1Char(' ')))
        return std::nullopt;
    QString inner = line.mid(level).trimmed();
    // A closing run of '#' after a blank (not one escaped as "\#").
    qsizetype end = inner.size();
    while (end > 0 && inner.at(end - 1) == QLatin1Char('#'))
        --end;
    // "Name ##" stops at end = 5 with a blank before it and becomes "Name"; "C#" stops after the C
    // and keeps its mark.
    if (end < inner.size() && (end == 0 || inner.at(end - 1) == QLatin1Char(' ')))
        inner = inner.left(end).trimmed();
    return cellText(inner).trimmed();
}

bool isDeckLine(const QString& line)
{
    QString s = line;
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    // The full stop is optional in the text, so kDeckLine has to end in one: its last character is
    // cut whatever it is.
    QString marker = QString::fromLatin1(kDeckLine);
    marker.chop(1);
    return s.compare(marker, Qt::CaseInsensitive) == 0;
}

// Text escaped for a cell or heading: what Markdown would read as markup gets
// a backslash, line breaks become "<br>". Links to tables ("[[Weather]]")
// stay links.
QString escaped(const QString& text)
{
    static const QString markup = QStringLiteral("\\|*_~`<>=$%^[]!#&");
    QString out;
    out.reserve(text.size() + text.size() / 8);
    // The walk below moves through the links once and never back, so it needs them in order of
    // position.
    const QList<Link> links = findLinks(text);
    qsizetype nextLink = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        while (nextLink < links.size() && links.at(nextLink).position + links.at(nextLink).length <= k)
            ++nextLink;
        // Within a link the brackets stay bare; only what would break reading it back is escaped:
        // the backslash, the pipe rawCells() would split at and the '<' cellText() could read as a
        // tag.
        const bool inLink = nextLink < links.size() && k >= links.at(nextLink).position;
        const QChar c = text.at(k);
        if (c == QLatin1Char('\n')) {
            out += QLatin1String("<br>");
        } else if (c == QLatin1Char('\r')) {
            if (k + 1 >= text.size() || text.at(k + 1) != QLatin1Char('\n'))
                out += QLatin1String("<br>");
        } else if (inLink ? (c == QLatin1Char('\\') || c == QLatin1Char('|') || c == QLatin1Char('<'))
                          : markup.contains(c)) {
            out += QLatin1Char('\\');
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

QString numbered(const QString& name, int number)
{
    // The name is shortened, not the number, so that the result keeps within kMaxNameLength: " 12"
    // takes three characters of it. A cut inside a surrogate pair would leave half a character,
    // hence the check.
    const QString suffix = QStringLiteral(" %1").arg(number);
    QString base = name.left(kMaxNameLength - suffix.size());
    if (!base.isEmpty() && base.back().isHighSurrogate())
        base.chop(1);
    return base + suffix;
}
} // namespace

Imported read(const QString& text, const QString& sourceName)
{
    int count = 0;
    const QList<Line> lines = linesOf(text, &count);
    Imported imported;
    QList<bool> named;
    QString heading;
    bool haveHeading = false;
    bool deck = false;
    int headingLine = 0;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const Line& line = lines.at(k);
        const std::optional<QString> title = headingText(line.text);
        if (title) {
            // An empty heading replaces the earlier one too, so the next table counts as unnamed.
            // The deck mark is cleared because it belongs to the heading above it.
            heading = *title;
            haveHeading = true;
            headingLine = line.number;
            deck = false;
            continue;
        }
        if (isDeckLine(line.text)) {
            deck = true;
            continue;
        }
        // Text that starts no table is skipped without touching the heading, so notes may stand
        // between a name and its table. The bounds test comes before the tests that look at k + 1.
        if (!line.text.contains(QLatin1Char('|')) || k + 1 >= lines.size() ||
            lines.at(k + 1).number != line.number + 1 || !isSeparator(lines.at(k + 1).text))
            continue;

        // A table: its header, the separator, then rows up to the first line that is none.
        const auto at = [](int number, const QString& why) {
            return Exchange::failed(QStringLiteral("line %1: %2").arg(number).arg(why));
        };
        ExchangedTable exchanged;
        Table& table = exchanged.table;
        if (haveHeading && !heading.isEmpty()) {
            const QString fault = Exchange::nameFault(heading);
            if (!fault.isEmpty())
                return at(headingLine, fault);
            table.name = heading;
        }
        named << (haveHeading && !heading.isEmpty());
        table.deck = deck;
        const QStringList header = rawCells(line.text);
        const QString first = cellText(header.first()).trimmed();
        table.weighted = first.compare(kWeightHeader, Qt::CaseInsensitive) == 0;
        if (!table.weighted && isFormulaCell(first))
            table.formula = first;

        // The header is k and the separator k + 1. lines.at(end - 1) is thus the separator at
        // first, and a blank line right after it leaves a table without rows.
        qsizetype end = k + 2;
        // A blank line ends the table, as does a line without a pipe.
        while (end < lines.size() && lines.at(end).number == lines.at(end - 1).number + 1 &&
               lines.at(end).text.contains(QLatin1Char('|')) && !headingText(lines.at(end).text))
            ++end;
        // Rows are gathered before any is read, because impliedMaximum() needs the first cell of
        // each to give readRange() its maximum.
        QList<QStringList> body;
        for (qsizetype r = k + 2; r < end; ++r) {
            if (body.size() >= kMaxRows)
                return at(lines.at(r).number, QStringLiteral("more than %1 rows").arg(kMaxRows));
            body << rawCells(lines.at(r).text);
        }
        qint64 maximum = 0;
        if (!table.formula.isEmpty()) {
            maximum = Notation::parse(table.formula).expression.maximum;
        } else if (!table.weighted) {
            QStringList firstCells;
            for (const QStringList& cells : body)
                firstCells << cellText(cells.first());
            maximum = impliedMaximum(firstCells);
        }
        for (qsizetype r = 0; r < body.size(); ++r) {
            const int number = lines.at(k + 2 + r).number;
            const QStringList& cells = body.at(r);
            const QString cell = cellText(cells.first());
            Row row;
            if (table.weighted) {
                const RangeRead weight = readRange(cell);
                // "3" reads as low = high = 3 and is a weight; "1-3" and "0" are refused. The
                // hyphen is tested on the text itself, whatever readRange() makes of it.
                if (!weight.ok || weight.low != weight.high || weight.low < 1 ||
                    cell.trimmed().startsWith(QLatin1Char('-')))
                    return at(number, QStringLiteral("%1 is not a weight, a whole number 1 or more")
                                          .arg(Exchange::quoted(cell.trimmed())));
                row.weight = weight.low;
            } else {
                const RangeRead range = readRange(cell, maximum);
                if (!range.ok)
                    return at(number, range.error);
                row.low = range.low;
                row.high = range.high;
            }
            // A row of more than two cells: the text is every cell after the first.
            QStringList texts;
            for (qsizetype c = 1; c < cells.size(); ++c)
                texts << cellText(cells.at(c));
            // Empty cells at the end go, those in the middle stay: "| 1 | Wolf | | 2d4 | |" gives
            // "Wolf; ; 2d4". A row of one cell has empty text.
            while (texts.size() > 1 && texts.last().isEmpty())
                texts.removeLast();
            row.text = texts.join(QLatin1String("; "));
            const QString fault = Exchange::textFault(row.text);
            if (!fault.isEmpty())
                return at(number, fault);
            table.rows << row;
        }
        if (!table.weighted && table.formula.isEmpty())
            table.formula = guessFormula(table.rows);
        imported.tables << exchanged;
        // The heading is used up, so a second table under it counts as unnamed. The loop's own
        // step then goes from end - 1 to the first line after the table.
        haveHeading = false;
        deck = false;
        k = end - 1;
    }
    if (imported.tables.isEmpty())
        return Exchange::failed(
            QStringLiteral("line %1: no table found; a table is a row of cells between pipes with a |---|---| line "
                           "under it")
                .arg(count));
    // This waits until the number of unnamed tables is known: a single one takes the base name as
    // it is, several count among themselves. With base "Notes" and only the second of three tables
    // under a heading, the others become "Notes 1" and "Notes 2".
    const qsizetype unnamed = named.count(false);
    int number = 0;
    const QString base = Exchange::nameFromSource(sourceName);
    for (qsizetype t = 0; t < imported.tables.size(); ++t) {
        if (named.at(t))
            continue;
        imported.tables[t].table.name = unnamed == 1 ? base : numbered(base, ++number);
    }
    return imported;
}

QByteArray write(const QList<ExchangedTable>& tables)
{
    QString out;
    for (const ExchangedTable& exchanged : tables) {
        const Table& table = exchanged.table;
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QLatin1String("# ") + escaped(table.name) + QLatin1String("\n\n");
        if (table.deck)
            out += QString::fromLatin1(kDeckLine) + QLatin1String("\n\n");
        QString first = kRangeHeader;
        if (table.weighted)
            first = kWeightHeader;
        else if (isFormulaCell(table.formula))
            first = table.formula.trimmed();
        out += QLatin1String("| ") + escaped(first) + QLatin1String(" | ") + kTextHeader + QLatin1String(" |\n");
        // Header, separator and rows follow without a blank line, which read() would take as the
        // end of the table; line breaks inside the text have become "<br>".
        out += QLatin1String("|---|---|\n");
        for (const Row& row : table.rows) {
            const QString range = table.weighted ? QString::number(row.weight) : rangeText(row.low, row.high);
            out += QLatin1String("| ") + range + QLatin1String(" | ") + escaped(row.text) + QLatin1String(" |\n");
        }
    }
    return out.toUtf8();
}
} // namespace Tables::Markdown
