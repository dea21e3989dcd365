// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableRoll.h"

#include "tables/TableLinks.h"

#include "app/RandomSource.h"
#include "notation/NotationRoll.h"
#include "notation/UniformDraw.h"

#include <QStringList>

#include <algorithm>

namespace Tables {
namespace {
// Rolls of a deck that land on rows already drawn before the rows left are drawn evenly.
constexpr int kMaxDeckTries = 100000;

QString signedNumber(qint64 value)
{
    return value < 0 ? QStringLiteral("-%1").arg(-value) : QStringLiteral("+%1").arg(value);
}

// A negative weight counts as 0, here and in weightedRow(); the two must agree, or a draw could
// land beyond the rows. The sum is a qint64 so that many large int weights can be added.
qint64 totalWeight(const Table& table)
{
    qint64 total = 0;
    for (const Row& row : table.rows)
        total += std::max(row.weight, 0);
    return total;
}

// The row at position `value` of the weights laid end to end.
int weightedRow(const Table& table, qint64 value)
{
    // With weights 2, 3 and 1 the running ends are 2, 5 and 6, so the value 3 gives the second
    // row. A row of weight 0 does not move the end and is passed by for values from 1 up.
    qint64 end = 0;
    for (int i = 0; i < table.rows.size(); ++i) {
        end += std::max(table.rows.at(i).weight, 0);
        if (value <= end)
            return i;
    }
    // Reached when the weights add up to less than `value`, as when they are all 0 and rowFor()
    // asks for 1.
    return int(table.rows.size()) - 1;
}

// Carries what one call of rollTable() shares among its nested rolls. roll() gets a value from
// pick(), finds its row with rowFor() and passes the row's text to expand(), which calls roll()
// again for each link it can follow.
struct Roller
{
    const TableLookup& lookup;
    // The caller's own record, changed in place: a deck linked twice in one text gives two
    // different rows, and the draws remain after the call.
    DrawnRows& drawn;
    RandomSource& source;

    qint64 draw(int count) { return Notation::uniformDraw(source, count); }

    // One value of the table: the formula's total, or a draw over the weights.
    bool pick(const Table& table, TableResult& result)
    {
        // The total is checked while still a qint64, before it is narrowed to the int that draw()
        // takes. Weights that are all 0 end here as an error.
        if (table.weighted) {
            result.total = totalWeight(table);
            if (result.total < 1 || result.total > Notation::kMaxUniformCount) {
                result.error = QStringLiteral("%1 has no weights to draw over").arg(table.name);
                return false;
            }
            result.rolled = draw(int(result.total));
            return true;
        }
        const Notation::Parsed parsed = Notation::parse(table.formula);
        if (!parsed.ok() || parsed.expression.repeated) {
            result.error = QStringLiteral("%1: the formula \"%2\" cannot be rolled").arg(table.name, table.formula);
            return false;
        }
        // The dice get their numbers through draw(), so formulas, weights and link counts all use
        // the same source.
        const Notation::Roll roll = Notation::roll(parsed.expression, [this](int count) { return int(draw(count)); });
        result.rolled = roll.total();
        return true;
    }

    TableResult roll(const Table& table, qint64 modifier, int depth)
    {
        TableResult result;
        result.tableId = table.id;
        result.tableName = table.name;
        result.formula = table.weighted ? QString() : table.formula;
        result.weighted = table.weighted;
        result.deck = table.deck;
        // A modifier would shift a deck's draws towards one end, so it is recorded as 0 and never
        // added.
        result.modifier = table.deck ? 0 : modifier;
        if (table.rows.isEmpty()) {
            result.error = QStringLiteral("%1 has no rows").arg(table.name);
            return result;
        }
        if (table.deck) {
            // A reference into the hash, where a deck's first draw makes an empty entry. expand()
            // may add entries for other decks and move this one, so `gone` must not be used after
            // that call.
            QList<int>& gone = drawn[table.id];
            // Drops indexes the table no longer has, as after rows were removed; otherwise they
            // would count as drawn and end the deck early.
            gone.removeIf([&table](int row) { return row < 0 || row >= table.rows.size(); });
            if (gone.size() >= table.rows.size()) {
                result.error = QStringLiteral("Every row of %1 has been drawn: reset the deck").arg(table.name);
                return result;
            }
            // Rolled again while it lands on a row already drawn: each row left
            // keeps its share of the formula (or the weights) among those left.
            for (int tries = 0;; ++tries) {
                // On failure nothing has been added to `gone`, so a formula that cannot be rolled
                // costs the deck no row.
                if (!pick(table, result))
                    return result;
                result.value = result.rolled;
                result.row = rowFor(table, result.value, &result.edge);
                if (result.row >= 0 && !gone.contains(result.row))
                    break;
                if (tries == kMaxDeckTries) {
                    // Only rows the formula almost never gives are left: one of them, evenly.
                    QList<int> left;
                    for (int i = 0; i < table.rows.size(); ++i)
                        if (!gone.contains(i))
                            left << i;
                    // draw() counts from 1, the list from 0. The edge is cleared because the row
                    // no longer follows from the value rolled.
                    result.row = left.at(int(draw(int(left.size()))) - 1);
                    result.edge = Edge::None;
                    break;
                }
            }
            // Recorded before the text is expanded, so a link leading back to this deck cannot
            // draw the same row again.
            gone.append(result.row);
            result.left = int(table.rows.size() - gone.size());
        } else {
            if (!pick(table, result))
                return result;
            result.value = result.rolled + result.modifier;
            result.row = rowFor(table, result.value, &result.edge);
        }
        result.rowText = table.rows.at(result.row).text;
        // A failure in a link sets the error but leaves the row in place, so a result can hold
        // both a row and an error.
        result.text = expand(result.rowText, depth, result);
        return result;
    }

    // The text with each link replaced by what it rolled, "[Weather: hail]".
    QString expand(const QString& text, int depth, TableResult& result)
    {
        const QList<Link> links = findLinks(text);
        if (links.isEmpty())
            return text;
        QString out;
        qsizetype from = 0;
        for (const Link& link : links) {
            out += text.mid(from, link.position - from);
            from = link.position + link.length;
            // A link not made by id is not looked up by name; it shows as "[?]", the same as an id
            // that finds no table.
            const Table* target = link.byId ? lookup(link.target) : nullptr;
            if (!target) {
                out += QStringLiteral("[?]");
                continue;
            }
            // This ends tables that link to themselves or in a circle. The link stays in the text
            // as written.
            if (depth + 1 >= kMaxLinkDepth) {
                result.error = QStringLiteral("The links run more than %1 tables deep").arg(kMaxLinkDepth);
                out += text.mid(link.position, link.length);
                continue;
            }
            qint64 times = 1;
            if (!link.count.isEmpty()) {
                const Notation::Parsed parsed = Notation::parse(link.count);
                if (parsed.ok() && !parsed.expression.repeated)
                    times = Notation::roll(parsed.expression, [this](int count) { return int(draw(count)); }).total();
                // A count that cannot be read leaves 1, and a negative total becomes 0, shown as
                // "none". The upper limit matters because each level of links multiplies the
                // rolls.
                times = std::clamp<qint64>(times, 0, kMaxLinkCount);
            }
            QStringList texts;
            for (qint64 i = 0; i < times; ++i) {
                // The modifier belongs to the outer roll alone, so linked tables are rolled with
                // 0.
                TableResult inner = roll(*target, 0, depth + 1);
                if (!inner.error.isEmpty() && result.error.isEmpty())
                    result.error = inner.error;
                // The text must be taken before `inner` is moved into the nested list on the next
                // line.
                texts << (inner.row >= 0 ? inner.text : QStringLiteral("?"));
                result.nested.append(std::move(inner));
            }
            const QString label = times == 1 ? target->name : QStringLiteral("%1 ×%2").arg(target->name).arg(times);
            out += QLatin1Char('[') + label + QStringLiteral(": ") +
                   (texts.isEmpty() ? QStringLiteral("none") : texts.join(QStringLiteral("; "))) + QLatin1Char(']');
        }
        out += text.mid(from);
        return out;
    }
};

// A result without a row gives a single line with its error. One with a row is written in full
// without its error, which resultLines() adds once at the end, as expand() has already passed
// nested errors upwards.
void addLines(const TableResult& result, const QString& indent, QStringList& lines)
{
    const QString formula = result.weighted ? QStringLiteral("weights") : result.formula;
    if (!result.ok() && result.row < 0) {
        lines << indent + result.tableName + QStringLiteral(": ") + result.error;
        return;
    }
    lines << indent + QStringLiteral("%1 (%2): %3").arg(result.tableName, formula, rollLine(result));
    lines << indent + QStringLiteral("  ") + result.text;
    for (const TableResult& inner : result.nested)
        addLines(inner, indent + QStringLiteral("    "), lines);
}
} // namespace

int rowFor(const Table& table, qint64 value, Edge* edge)
{
    if (edge)
        *edge = Edge::None;
    if (table.rows.isEmpty())
        return -1;
    if (table.weighted) {
        const qint64 total = totalWeight(table);
        if (value < 1 && edge)
            *edge = Edge::BeforeStart;
        if (value > total && edge)
            *edge = Edge::PastEnd;
        // The inner maximum keeps the upper bound at 1 or more when the total is 0, since
        // std::clamp needs its bounds in order.
        return weightedRow(table, std::clamp<qint64>(value, 1, std::max<qint64>(total, 1)));
    }
    // Rows may stand in any order, so the same pass that looks for a match also finds the lowest
    // start and the highest end. Where rows overlap, the earlier one in the list wins.
    int first = 0;
    int last = 0;
    for (int i = 0; i < table.rows.size(); ++i) {
        const Row& row = table.rows.at(i);
        if (value >= row.low && value <= row.high)
            return i;
        if (row.low < table.rows.at(first).low)
            first = i;
        if (row.high > table.rows.at(last).high)
            last = i;
    }
    if (value < table.rows.at(first).low) {
        if (edge)
            *edge = Edge::BeforeStart;
        return first;
    }
    if (value > table.rows.at(last).high) {
        if (edge)
            *edge = Edge::PastEnd;
        return last;
    }
    // In a gap between rows, which a checked table does not have: the row below it.
    int below = first;
    // With rows 1–3 and 6–8, the value 5 goes to 1–3. Of the rows ending below the value, the one
    // with the highest end is taken.
    for (int i = 0; i < table.rows.size(); ++i) {
        const Row& row = table.rows.at(i);
        if (row.high < value && row.high >= table.rows.at(below).high)
            below = i;
    }
    return below;
}

TableResult rollTable(const Table& table, qint64 modifier, const TableLookup& lookup, DrawnRows& drawn,
                      RandomSource& source)
{
    Roller roller{lookup, drawn, source};
    return roller.roll(table, modifier, 0);
}

QString rollLine(const TableResult& result)
{
    // A deck's line leaves out modifier and edge; its row is counted from 1 for the reader.
    if (result.deck)
        return QStringLiteral("drew %1, row %2 (%3 left in the deck)")
            .arg(result.rolled)
            .arg(result.row + 1)
            .arg(result.left);
    QString line = result.weighted ? QStringLiteral("drew %1 of %2").arg(result.rolled).arg(result.total)
                                   : QStringLiteral("rolled %1").arg(result.rolled);
    if (result.modifier != 0)
        line += QStringLiteral(" %1 = %2").arg(signedNumber(result.modifier)).arg(result.value);
    if (result.edge == Edge::PastEnd)
        line += QStringLiteral(", past the end: the last row");
    else if (result.edge == Edge::BeforeStart)
        line += QStringLiteral(", before the start: the first row");
    return line;
}

QStringList resultLines(const TableResult& result)
{
    QStringList lines;
    addLines(result, QString(), lines);
    if (!result.error.isEmpty() && result.row >= 0)
        lines << result.error;
    return lines;
}
} // namespace Tables
