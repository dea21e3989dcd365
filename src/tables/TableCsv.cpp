// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableCsv.h"

#include "tables/TableRange.h"

#include "notation/NotationExpression.h"

#include <QStringList>

namespace Tables::Csv {
namespace {
// Turns CSV text into a table and a table back into CSV. read() first splits the whole text into
// records, then takes the first one as a header or as data, settles weighting and formula from it,
// and converts the remaining records row by row. A fault ends the read with an error that names a
// line, and no table is returned. write() quotes and guards cells in a way that read() undoes, so
// a change to one needs the matching change in the other.
struct Record
{
    int line = 0; // where the record begins, from 1
    // records() puts at least one field here before it keeps a record, so read() may call first()
    // without a check.
    QStringList fields;
};

// A record of commas and blanks alone, such as " , ,", counts as blank and makes no row, though
// its line is still counted.
bool isBlank(const Record& record)
{
    for (const QString& field : record.fields) {
        if (!field.trimmed().isEmpty())
            return false;
    }
    return true;
}

// The records of `text` (RFC 4180; LF alone ends a line too), blank ones
// left out; a line break inside a quoted field is kept as LF.
QList<Record> records(const QString& text, QString* error)
{
    QList<Record> out;
    const qsizetype n = text.size();
    const QChar quote = QLatin1Char('"');
    const QChar comma = QLatin1Char(',');
    const QChar cr = QLatin1Char('\r');
    const QChar lf = QLatin1Char('\n');
    qsizetype i = 0;
    // Counts the lines of the file, including breaks inside quoted fields and blank lines that are
    // skipped, so that errors point at the right place.
    int line = 1;
    while (i < n) {
        if (text.at(i) == cr || text.at(i) == lf) {
            // An empty line, quickly.
            i += (text.at(i) == cr && i + 1 < n && text.at(i + 1) == lf) ? 2 : 1;
            ++line;
            continue;
        }
        Record record;
        record.line = line;
        for (;;) {
            QString field;
            if (i < n && text.at(i) == quote) {
                // Kept because `line` moves on inside the field: an unclosed quote runs to the end
                // of the text, and the error should name the line where it opened.
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= n) {
                        *error = QStringLiteral("line %1: a quoted field is not closed").arg(opened);
                        return {};
                    }
                    const QChar c = text.at(i);
                    if (c == quote) {
                        // A doubled quote stands for one quote and the field goes on: "say ""hi"""
                        // reads as say "hi".
                        if (i + 1 < n && text.at(i + 1) == quote) {
                            field += quote;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == cr || c == lf) {
                        field += lf;
                        ++line;
                        i += (c == cr && i + 1 < n && text.at(i + 1) == lf) ? 2 : 1;
                        continue;
                    }
                    field += c;
                    ++i;
                }
                // After the closing quote, a comma, a line break or the end of the text must
                // follow; even a blank is refused.
                if (i < n && text.at(i) != comma && text.at(i) != cr && text.at(i) != lf) {
                    *error = QStringLiteral("line %1: text after a field's closing quote").arg(line);
                    return {};
                }
            } else {
                // An unquoted field runs to the next comma or line break; blanks and quotes inside
                // it are kept as they stand.
                const qsizetype start = i;
                while (i < n && text.at(i) != comma && text.at(i) != cr && text.at(i) != lf)
                    ++i;
                field = text.mid(start, i - start);
            }
            record.fields << field;
            if (i < n && text.at(i) == comma) {
                ++i;
                // A comma as the last character still opens one more, empty field: "a," gives two.
                // Before a line break, the loop's next pass yields that empty field by itself.
                if (i == n)
                    record.fields << QString();
                continue;
            }
            if (i < n)
                i += (text.at(i) == cr && i + 1 < n && text.at(i + 1) == lf) ? 2 : 1;
            ++line;
            break;
        }
        if (isBlank(record))
            continue;
        // Tested before the append, so kMaxRows + 1 records pass: one more than the rows, for a
        // header. read() applies the exact limit once it knows whether there is one.
        if (out.size() > kMaxRows) {
            *error = QStringLiteral("line %1: more than %2 rows").arg(record.line).arg(kMaxRows);
            return {};
        }
        out << record;
    }
    return out;
}

// A text cell a spreadsheet would run as a formula: "=", "+", "-", "@", a
// tab or CR first, or such a cell behind the guard quotes already added.
bool needsGuard(const QString& text)
{
    // Leading apostrophes are skipped, so "'=1" needs a guard just as "=1" does. Otherwise a text
    // that itself starts with an apostrophe and a sign would be written as it is and lose the
    // apostrophe in read().
    qsizetype k = 0;
    while (k < text.size() && text.at(k) == QLatin1Char('\''))
        ++k;
    if (k >= text.size())
        return false;
    const QChar c = text.at(k);
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@') ||
           c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

// Quotes a cell when it holds a comma, a quote or a line break, and doubles the quotes inside;
// records() reverses both.
QString field(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')) &&
        !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A weight: a whole number, 1 or more.
int weightOf(const QString& cell)
{
    const QString s = cell.trimmed();
    // Nine digits at most keep toInt() within int. 0 serves as the answer for a cell that is no
    // weight, since 0 is not a weight either.
    if (s.isEmpty() || s.size() > 9)
        return 0;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    return s.toInt();
}
} // namespace

Imported read(const QString& text, const QString& name)
{
    QString error;
    const QList<Record> all = records(text, &error);
    if (!error.isEmpty())
        return Exchange::failed(error);
    if (all.isEmpty())
        return Exchange::failed(QStringLiteral("line 1: the file holds no rows"));

    ExchangedTable exchanged;
    Table& table = exchanged.table;
    table.name = Exchange::nameFromSource(name);
    const QStringList& first = all.first().fields;
    // The first record is a header when its first cell does not read as a range; otherwise it is
    // already the first row.
    const bool header = !readRange(first.first(), 100).ok;
    if (header) {
        const QString range = first.first().trimmed();
        table.weighted = range.compare(QLatin1String("weight"), Qt::CaseInsensitive) == 0;
        if (isFormulaCell(range))
            table.formula = range;
        table.deck = first.size() > 1 && first.at(1).trimmed().startsWith(QLatin1String("deck"), Qt::CaseInsensitive);
    }
    const QList<Record> body = header ? all.mid(1) : all;
    // Without a header, records() lets one row too many through; the error names the line of the
    // first row past the limit.
    if (body.size() > kMaxRows)
        return Exchange::failed(QStringLiteral("line %1: more than %2 rows").arg(body.at(kMaxRows).line).arg(kMaxRows));

    // The maximum handed to readRange(): the formula's where the header gave one, else what the
    // first column implies. It must be known before the first range is read, hence the extra pass
    // over the cells.
    qint64 maximum = 0;
    if (!table.formula.isEmpty()) {
        maximum = Notation::parse(table.formula).expression.maximum;
    } else if (!table.weighted) {
        QStringList firstCells;
        for (const Record& record : body)
            firstCells << record.fields.first();
        maximum = impliedMaximum(firstCells);
    }
    table.rows.reserve(body.size());
    for (const Record& record : body) {
        const auto at = [&record](const QString& why) {
            return Exchange::failed(QStringLiteral("line %1: %2").arg(record.line).arg(why));
        };
        Row row;
        const QString& cell = record.fields.first();
        if (table.weighted) {
            row.weight = weightOf(cell);
            if (row.weight < 1)
                return at(QStringLiteral("%1 is not a weight, a whole number 1 or more")
                              .arg(Exchange::quoted(cell.trimmed())));
        } else {
            const RangeRead range = readRange(cell, maximum);
            if (!range.ok)
                return at(range.error);
            row.low = range.low;
            row.high = range.high;
        }
        // Cells past the text are empty in most spreadsheets' files; any that
        // are not were parts of a text with unquoted commas.
        QStringList rest = record.fields.mid(1);
        while (!rest.isEmpty() && rest.last().trimmed().isEmpty())
            rest.removeLast();
        row.text = rest.join(QLatin1Char(','));
        // Takes off the one apostrophe that write() puts before a guarded text. In "'tis late" it
        // stays, because write() adds none there.
        if (row.text.startsWith(QLatin1Char('\'')) && needsGuard(row.text.mid(1)))
            row.text.remove(0, 1);
        const QString fault = Exchange::textFault(row.text);
        if (!fault.isEmpty())
            return at(fault);
        table.rows << row;
    }
    // The guess is made from the rows, so it has to wait until the last one is read.
    if (!table.weighted && table.formula.isEmpty())
        table.formula = guessFormula(table.rows);
    Imported imported;
    imported.tables << exchanged;
    return imported;
}

QByteArray write(const ExchangedTable& exchanged)
{
    const Table& table = exchanged.table;
    const QString crlf = QStringLiteral("\r\n");
    QString out;
    QString first = QStringLiteral("range");
    if (table.weighted)
        first = QStringLiteral("weight");
    else if (isFormulaCell(table.formula))
        first = table.formula.trimmed();
    out += field(first) + QLatin1Char(',') + (table.deck ? QStringLiteral("deck") : QStringLiteral("text")) + crlf;
    for (const Row& row : table.rows) {
        // Only the text is guarded against a spreadsheet's formulas: the first
        // column is a number or a range this program wrote ("-3", "1–2").
        const QString text = needsGuard(row.text) ? QLatin1Char('\'') + row.text : row.text;
        const QString range = table.weighted ? QString::number(row.weight) : rangeText(row.low, row.high);
        // The guard goes on before field() quotes the cell, so it ends up inside the quotes, where
        // read() finds it once records() has unquoted the cell.
        out += field(range) + QLatin1Char(',') + field(text) + crlf;
    }
    return out.toUtf8();
}
} // namespace Tables::Csv
