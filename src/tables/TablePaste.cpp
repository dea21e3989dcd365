// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TablePaste.h"

#include "tables/TableExchange.h"
#include "tables/TableRange.h"

#include "notation/NotationExpression.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace Tables {
namespace {
// One line of the pasted text, split into the range it begins with and the rest.
struct Line
{
    int number = 0;          // from 1
    bool cells = false;      // split by tabs or pipes
    QStringList allCells;    // the cells of a split line
    QString token;           // the leading range or number as written, empty when there is none
    QString rest;            // the text after it, or the whole line
    bool punctuated = false; // "1." "3:" "4)": surely a row, never a wrapped line
};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isDash(QChar c)
{
    // Hyphen, en dash, em dash and minus sign, each of which may stand for a sign or between two
    // numbers.
    return c == QLatin1Char('-') || c == QChar(u'\u2013') || c == QChar(u'\u2014') || c == QChar(u'\u2212');
}

bool isClosing(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char(')') || c == QLatin1Char(']');
}

qsizetype skipBlanks(const QString& s, qsizetype pos)
{
    while (pos < s.size() && s.at(pos).isSpace())
        ++pos;
    return pos;
}

// The end of a number (an optional sign, then digits) at `pos`, or `pos` when there is none.
qsizetype numberEnd(const QString& s, qsizetype pos)
{
    qsizetype at = pos;
    if (at < s.size() && isDash(s.at(at)))
        ++at;
    const qsizetype digits = at;
    while (at < s.size() && isDigit(s.at(at)))
        ++at;
    // A sign without digits is no number, so "- item" gives back `pos`; callers tell the two cases
    // apart by comparing with it.
    return at == digits ? pos : at;
}

// Splits a plain line into the range it begins with and the rest.
void splitLeadingRange(const QString& line, Line& into)
{
    // The whole line is the rest until a row is certain, so the early returns leave it as text
    // with no token.
    into.rest = line;
    qsizetype end = numberEnd(line, 0);
    if (end == 0)
        return;
    // A second number after a dash or "to": "1-2", "1 – 2", "1 to 2".
    qsizetype at = skipBlanks(line, end);
    // In "1 – 2 Wolves" the first number ends at 1, the dash at 2 makes this 3, and the second
    // number from 4 to 5 moves `end` to 5. Without a number after it, as in "1 – Wolves", the dash
    // stays with the text.
    qsizetype afterSeparator = -1;
    if (at < line.size() && isDash(line.at(at)))
        afterSeparator = at + 1;
    else if (line.mid(at, 3).compare(QLatin1String("to "), Qt::CaseInsensitive) == 0)
        afterSeparator = at + 2;
    if (afterSeparator > 0) {
        const qsizetype from = skipBlanks(line, afterSeparator);
        const qsizetype second = numberEnd(line, from);
        if (second > from)
            end = second;
    }
    if (end < line.size() && line.at(end) == QLatin1Char('+'))
        ++end;
    qsizetype next = end;
    if (next < line.size() && isClosing(line.at(next))) {
        into.punctuated = true;
        ++next;
    }
    if (next < line.size() && !line.at(next).isSpace()) {
        // In "3.5 ft" the '.' looked like a closing mark until the 5 came right after it, so the
        // flag is taken back.
        into.punctuated = false;
        return; // "12th night", "3.5 ft": text, not a row
    }
    into.token = line.left(end);
    // A dash or colon in front is dropped only with a blank after it, so "4. -5 gold" keeps its
    // minus.
    QString rest = line.mid(next).trimmed();
    // "1 – Wolves", "1: Wolves" written with a blank before the dash or colon.
    if (rest.size() >= 2 && (isDash(rest.at(0)) || rest.at(0) == QLatin1Char(':')) && rest.at(1).isSpace())
        rest = rest.mid(2).trimmed();
    into.rest = rest;
}

// Cells of a Markdown table's line: split at each pipe not escaped as "\|".
QStringList markdownCells(const QString& line)
{
    QStringList cells;
    QString cell;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line.at(k);
        // Only "\|" is unescaped; a backslash before anything else stays in the text.
        if (c == QLatin1Char('\\') && k + 1 < line.size() && line.at(k + 1) == QLatin1Char('|')) {
            cell += QLatin1Char('|');
            ++k;
        } else if (c == QLatin1Char('|')) {
            cells << cell.trimmed();
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells << cell.trimmed();
    // An empty cell at the front is what stands before the opening pipe. Just one is removed, so
    // "| | Wolf |" still has its empty first column.
    if (!cells.isEmpty() && cells.first().isEmpty())
        cells.removeFirst();
    if (!cells.isEmpty() && cells.last().isEmpty() && line.trimmed().endsWith(QLatin1Char('|')))
        cells.removeLast();
    for (QString& each : cells) {
        each.replace(QLatin1String("<br>"), QLatin1String("\n"), Qt::CaseInsensitive);
        each.replace(QLatin1String("<br/>"), QLatin1String("\n"), Qt::CaseInsensitive);
        each.replace(QLatin1String("<br />"), QLatin1String("\n"), Qt::CaseInsensitive);
    }
    return cells;
}

bool isMarkdownSeparator(const QStringList& cells)
{
    if (cells.isEmpty())
        return false;
    for (const QString& cell : cells) {
        QString inner = cell;
        if (inner.startsWith(QLatin1Char(':')))
            inner.remove(0, 1);
        if (inner.endsWith(QLatin1Char(':')))
            inner.chop(1);
        if (inner.isEmpty() || inner.count(QLatin1Char('-')) != inner.size())
            return false;
    }
    return true;
}

QString withoutClosing(const QString& cell)
{
    QString s = cell.trimmed();
    if (!s.isEmpty() && isClosing(s.back()))
        s.chop(1);
    return s.trimmed();
}

QList<Line> splitLines(const QString& text)
{
    QList<Line> lines;
    for (const Exchange::TextLine& textLine : Exchange::textLines(text)) {
        const int number = textLine.number;
        const QString& raw = textLine.text;
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty())
            continue;
        Line line;
        line.number = number;
        if (trimmed.startsWith(QLatin1Char('|'))) {
            line.cells = true;
            line.allCells = markdownCells(trimmed);
            if (isMarkdownSeparator(line.allCells))
                continue;
        } else if (raw.contains(QLatin1Char('\t'))) {
            // Tabs are looked for in the untrimmed text, so a line indented by one counts as
            // split. A tab and then "Wolf" has an empty first cell and no token, and so continues
            // the row above.
            line.cells = true;
            for (const QString& cell : raw.split(QLatin1Char('\t')))
                line.allCells << cell.trimmed();
        }
        if (line.cells) {
            if (line.allCells.isEmpty())
                continue;
            const QString first = withoutClosing(line.allCells.first());
            QStringList rest = line.allCells.mid(1);
            // A first cell that merely begins with a number is taken whole as the token; paste()
            // leaves it to readRange() whether it is a range. Otherwise the first cell stays part
            // of the text. Blank cells are dropped so that join() adds no double blanks.
            if (numberEnd(first, 0) > 0)
                line.token = first;
            else
                rest = line.allCells;
            rest.removeAll(QString());
            line.rest = rest.join(QLatin1Char(' '));
        } else {
            splitLeadingRange(trimmed, line);
        }
        lines << line;
    }
    return lines;
}

bool isPlainNumber(const QString& token)
{
    qsizetype pos = numberEnd(token, 0);
    return pos > 0 && pos == token.size();
}
} // namespace

// Goes over the lines twice. The first time finds the title, the formula or a weight header above
// the rows and gathers the tokens, because the highest value has to be known before "00" and "19+"
// can be read; the second time builds the rows. A result with an error carries no rows.
PasteResult paste(const QString& text)
{
    PasteResult result;
    if (text.size() > kMaxImportBytes) {
        result.error = QStringLiteral("The text is too long to read as a table: more than %1 MB.")
                           .arg(kMaxImportBytes / (1024 * 1024));
        return result;
    }
    const QList<Line> lines = splitLines(text);

    // The formula a header names, and the highest value "00" and "19+" need.
    QString headerFormula;
    bool weightHeader = false;
    QStringList tokens;
    bool beforeRows = true;
    for (const Line& line : lines) {
        // Only whether the token reads is asked here, so 100 is a provisional maximum; the real
        // one may have to come from these tokens.
        if (!line.token.isEmpty() && readRange(line.token, 100).ok) {
            beforeRows = false;
            tokens << line.token;
            continue;
        }
        if (!beforeRows)
            continue;
        // A plain line is split at blanks so that a formula or "weight" is found among other
        // words.
        const QStringList cells = line.cells ? line.allCells : line.rest.split(QLatin1Char(' '));
        bool header = false;
        for (const QString& cell : cells) {
            if (cell.trimmed().compare(QLatin1String("weight"), Qt::CaseInsensitive) == 0) {
                weightHeader = header = true;
            } else if (isFormulaCell(cell)) {
                header = true;
                if (headerFormula.isEmpty())
                    headerFormula = cell.trimmed();
            }
        }
        // The first plain line above the rows without such a word is the title. The last trimmed()
        // drops a blank left at the cut.
        if (!line.cells && !header && result.title.isEmpty()) {
            // A Markdown heading names the table without its "#".
            QString title = line.rest;
            while (title.startsWith(QLatin1Char('#')))
                title.remove(0, 1);
            result.title = title.trimmed().left(kMaxNameLength).trimmed();
        }
    }
    qint64 maximum = 0;
    if (!headerFormula.isEmpty()) {
        const Notation::Parsed parsed = Notation::parse(headerFormula);
        maximum = parsed.expression.maximum;
    } else {
        maximum = impliedMaximum(tokens);
    }

    QList<qsizetype> openRows; // "19+" before the formula is known
    bool allPlain = true;
    for (const Line& line : lines) {
        const auto failAt = [&](const QString& why) {
            // Rows read so far go with the old result. This only fills in the error: the caller
            // has to return.
            result = PasteResult();
            result.error = QStringLiteral("Line %1: %2.").arg(line.number).arg(why);
        };
        // Above the first row such a line is skipped, the first pass having looked at it; after
        // that its text continues the last row, joined by a blank, which is the + 1 in the length
        // check.
        if (line.token.isEmpty()) {
            if (!result.rows.isEmpty()) {
                const QString more = line.cells ? line.allCells.join(QLatin1Char(' ')).trimmed() : line.rest;
                Row& last = result.rows.last();
                if (last.text.size() + more.size() + 1 > kMaxTextLength) {
                    failAt(QStringLiteral("the row's text is longer than %1 characters").arg(kMaxTextLength));
                    return result;
                }
                if (!more.isEmpty())
                    last.text += (last.text.isEmpty() ? QString() : QStringLiteral(" ")) + more;
            }
            continue;
        }
        QString token = line.token;
        bool open = false;
        // No maximum is known, so "19+" is read as 19 for now and its end is set once there is a
        // formula.
        if (maximum <= 0 && token.endsWith(QLatin1Char('+'))) {
            token.chop(1);
            open = true;
        }
        const RangeRead range = readRange(token, maximum);
        if (!range.ok) {
            if (line.cells && result.rows.isEmpty())
                continue; // a header row such as "1d20 | Result" whose first cell reads as a number is rare; skip
            failAt(range.error);
            return result;
        }
        // After a row ending at 4, "3 gold pieces" cannot start the next row and goes back to the
        // text with its number. Cells and punctuation mark a sure row, and weights are exempt
        // because they may repeat or fall.
        if (!line.cells && !line.punctuated && !weightHeader && !result.rows.isEmpty() &&
            range.low <= result.rows.last().high && !open) {
            // A wrapped line that happens to begin with a number ("3 gold pieces").
            Row& last = result.rows.last();
            const QString more = line.token + QLatin1Char(' ') + line.rest;
            if (last.text.size() + more.size() + 1 > kMaxTextLength) {
                failAt(QStringLiteral("the row's text is longer than %1 characters").arg(kMaxTextLength));
                return result;
            }
            last.text += QLatin1Char(' ') + more.trimmed();
            continue;
        }
        if (result.rows.size() >= kMaxRows) {
            failAt(QStringLiteral("more than %1 rows").arg(kMaxRows));
            return result;
        }
        if (line.rest.size() > kMaxTextLength) {
            failAt(QStringLiteral("the row's text is longer than %1 characters").arg(kMaxTextLength));
            return result;
        }
        // The '+' of an open token is already cut, so "19+" passes as plain here; that is why a
        // weighted table also needs openRows to be empty.
        allPlain = allPlain && isPlainNumber(token);
        Row row;
        row.low = range.low;
        row.high = range.high;
        row.text = line.rest;
        if (open)
            openRows << result.rows.size();
        result.rows << row;
    }
    if (result.rows.isEmpty()) {
        result = PasteResult();
        result.error = QStringLiteral("No row was read: no line begins with a range or a number.");
        return result;
    }
    for (Row& row : result.rows)
        row.text = row.text.trimmed();

    // A weight header counts only if the rows bear it out: with one token such as "1-2" they stay
    // ranges.
    if (weightHeader && allPlain && openRows.isEmpty()) {
        result.weighted = true;
        for (Row& row : result.rows) {
            if (row.low < 1) {
                // Copied first, as `row` is part of result.rows, which the next line clears.
                const int weight = row.low;
                result = PasteResult();
                result.error = QStringLiteral("A weight of %1: a weight must be 1 or more.").arg(weight);
                return result;
            }
            row.weight = row.low;
            row.low = row.high = 0;
        }
        return result;
    }
    result.formula = headerFormula.isEmpty() ? guessFormula(result.rows) : headerFormula;
    if (!openRows.isEmpty() && !result.formula.isEmpty()) {
        const qint64 highest = Notation::parse(result.formula).expression.maximum;
        for (const qsizetype k : openRows) {
            Row& row = result.rows[k];
            // With a formula reaching 20, "19+" becomes 19 to 20; with one reaching only 12 the
            // lower bound wins and it stays 19. The upper bound keeps the cast within int.
            row.high = int(std::clamp<qint64>(highest, row.low, std::numeric_limits<int>::max()));
        }
    }
    return result;
}
} // namespace Tables
