// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableCheck.h"

#include "tables/TableLinks.h"

#include "notation/NotationDistribution.h"
#include "notation/UniformDraw.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Tables {
namespace {
// The most values a formula may spread over when its exact distribution is out of reach.
constexpr qint64 kMaxSpread = 100000;
// The most gaps or overlaps named one by one.
constexpr int kMaxNamed = 10;

// For messages: 4 to 4 gives "4", and 4 to 7 gives "4–7".
QString span(qint64 low, qint64 high)
{
    return low == high ? QString::number(low) : QStringLiteral("%1–%2").arg(low).arg(high);
}

// A blank name ends the check, since the other rules would say nothing useful about it. Otherwise
// each broken rule adds its own problem.
void checkName(const Table& table, const QList<Table>& others, QList<Problem>& problems)
{
    const QString name = table.name;
    if (name.trimmed().isEmpty()) {
        problems.append({-1, QStringLiteral("The table needs a name")});
        return;
    }
    if (name != name.trimmed() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        problems.append({-1, QStringLiteral("The name may not begin or end with blanks or hold line breaks")});
    if (name.size() > kMaxNameLength)
        problems.append({-1, QStringLiteral("The name is longer than %1 characters").arg(kMaxNameLength)});
    // Double brackets mark links in row texts, so a name holding them could not be told from the
    // link around it.
    if (name.contains(QStringLiteral("[[")) || name.contains(QStringLiteral("]]")) || name.startsWith(QLatin1Char('@')))
        problems.append({-1, QStringLiteral("The name may not hold \"[[\" or \"]]\" or begin with \"@\"")});
    for (const Table& other : others) {
        // `others` may hold the kept copy of this same table, which must not count as a clash; the
        // id tells them apart.
        if (other.id != table.id && other.name.compare(name, Qt::CaseInsensitive) == 0) {
            problems.append({-1, QStringLiteral("Another table is named \"%1\"").arg(other.name)});
            break;
        }
    }
}

// Compares the rows with the values the formula can really give, not with the bare numbers between
// its ends. Rows that fail by themselves are left out of the overlap and gap passes, so their
// values can also show up as gaps.
void checkRanges(const Table& table, QList<Problem>& problems)
{
    const FormulaValues formula = formulaValues(table.formula);
    if (!formula.error.isEmpty()) {
        problems.append({-1, formula.error});
        return;
    }
    struct Span
    {
        qint64 low;
        qint64 high;
        int row;
    };
    QList<Span> spans;
    // The binary search needs the values in ascending order. With values 10, 20 and 30, a row
    // 11–19 finds 20 first, which is past 19, so it holds none.
    const auto firstFrom = [&formula](qint64 low) {
        return std::lower_bound(formula.values.cbegin(), formula.values.cend(), low);
    };
    const auto holdsAny = [&](qint64 low, qint64 high) {
        const auto it = firstFrom(low);
        return it != formula.values.cend() && *it <= high;
    };
    for (int i = 0; i < table.rows.size(); ++i) {
        const Row& row = table.rows.at(i);
        if (row.low > row.high) {
            problems.append({i, QStringLiteral("the range %1 runs backwards").arg(span(row.low, row.high))});
            continue;
        }
        if (!holdsAny(row.low, row.high)) {
            problems.append(
                {i, QStringLiteral("%1 holds no value %2 gives (%3)")
                        .arg(span(row.low, row.high), table.formula, span(formula.minimum, formula.maximum))});
            continue;
        }
        spans.append({row.low, row.high, i});
    }
    // Both passes below rely on ascending starts. Equal starts go by row number, so the later row
    // is the one named as the overlap.
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.low != b.low ? a.low < b.low : a.row < b.row; });
    // Overlaps: a row starting at or before the furthest end so far, on a value the formula gives.
    int named = 0;
    // An index into `spans`, not a row number; -1 until the first span is seen.
    int reach = -1;
    for (int k = 0; k < spans.size(); ++k) {
        const Span& s = spans.at(k);
        // The comparison is with the furthest-reaching span, not the previous one. With rows 1–20,
        // 3–4 and 10–12, the third overlaps the first though it misses its neighbour.
        if (reach >= 0 && s.low <= spans.at(reach).high) {
            const qint64 high = std::min(s.high, spans.at(reach).high);
            // A shared stretch without a value of the formula is no problem, as no roll lands
            // there.
            if (holdsAny(s.low, high) && named++ < kMaxNamed)
                problems.append(
                    {s.row,
                     QStringLiteral("%1 is also on row %2").arg(span(s.low, high)).arg(spans.at(reach).row + 1)});
        }
        if (reach < 0 || s.high > spans.at(reach).high)
            reach = k;
    }
    // Gaps: values the formula gives that no row holds.
    named = 0;
    qsizetype next = 0; // the first value not yet known to be on a row
    // With values 1 to 6 and rows 1–2 and 5–6, `next` stands at 3 when the second row comes, so
    // "no row holds 3–4 (before row 2)" is added. The count goes on past the limit for the closing
    // line.
    const auto gapUpTo = [&](qint64 below, int beforeRow) {
        // The values from `next` up to (not including) `below`.
        qsizetype end = next;
        while (end < formula.values.size() && formula.values.at(end) < below)
            ++end;
        if (end > next && named++ < kMaxNamed) {
            const QString where = beforeRow >= 0 ? QStringLiteral(" (before row %1)").arg(beforeRow + 1)
                                                 : QStringLiteral(" (after the last row)");
            problems.append(
                {beforeRow,
                 QStringLiteral("no row holds %1").arg(span(formula.values.at(next), formula.values.at(end - 1))) +
                     where});
        }
        // Moves on even when nothing was named, so no gap is counted twice.
        next = end;
    };
    for (const Span& s : std::as_const(spans)) {
        gapUpTo(s.low, s.row);
        while (next < formula.values.size() && formula.values.at(next) <= s.high)
            ++next;
    }
    // An upper bound above the rolls takes in what is left after the last row. If no span was
    // kept, this one gap is the formula's whole range.
    gapUpTo(std::numeric_limits<qint64>::max(), -1);
    if (named > kMaxNamed)
        problems.append({-1, QStringLiteral("and %1 more gaps").arg(named - kMaxNamed)});
}

// The sum is 64-bit, as a few large int weights would overflow an int. Weights below 1 are
// reported and kept out of it, so a negative one can't hide a total that is too large.
void checkWeights(const Table& table, QList<Problem>& problems)
{
    qint64 total = 0;
    for (int i = 0; i < table.rows.size(); ++i) {
        const int weight = table.rows.at(i).weight;
        if (weight < 1)
            problems.append({i, QStringLiteral("a weight must be a positive whole number")});
        else
            total += weight;
    }
    if (total > Notation::kMaxUniformCount)
        problems.append({-1, QStringLiteral("The weights add up to more than %1").arg(Notation::kMaxUniformCount)});
}

// The tables each table links to, by id.
using LinkGraph = QHash<QString, QSet<QString>>;

// A set per table folds repeated links into one. Links that are not by id are left out, as they
// lead to no known table; checkLinks() reports those of the table being checked.
LinkGraph linkGraph(const QList<const Table*>& tables)
{
    LinkGraph graph;
    for (const Table* table : tables) {
        QSet<QString>& targets = graph[table->id];
        for (const Row& row : table->rows)
            for (const Link& link : findLinks(row.text))
                if (link.byId)
                    targets.insert(link.target);
    }
    return graph;
}

// The longest chain of links from `id` (1 for a table without links), or -1
// when a chain comes back to `start`; `path` gets the tables of that loop.
int depthFrom(const LinkGraph& graph, const QString& id, const QString& start, QStringList& path,
              QHash<QString, int>& known, int level)
{
    // Bounds the recursion. The level returned is already above the limit and callers only add to
    // it, so the chain still counts as too deep.
    if (level > kMaxLinkDepth + 1)
        return level;
    // Tables reached by several ways are measured once, which keeps heavily shared links from
    // multiplying the work.
    if (const auto it = known.constFind(id); it != known.cend())
        return *it;
    path.append(id);
    int deepest = 1;
    for (const QString& next : graph.value(id)) {
        if (next == start) {
            // The path is left as it stands on the way out, so the caller can name the loop from
            // start to start.
            path.append(next);
            return -1;
        }
        if (path.contains(next))
            continue; // a loop of other tables, found where they are kept
        const int depth = depthFrom(graph, next, start, path, known, level + 1);
        if (depth < 0)
            return -1;
        deepest = std::max(deepest, depth + 1);
    }
    // Only a table whose links were all followed without meeting `start` leaves the path and gets
    // a known depth.
    path.removeLast();
    known.insert(id, deepest);
    return deepest;
}

void checkLinks(const Table& table, const QList<Table>& others, QList<Problem>& problems)
{
    QHash<QString, const Table*> byId;
    QList<const Table*> all{&table};
    for (const Table& other : others) {
        if (other.id != table.id) {
            byId.insert(other.id, &other);
            all.append(&other);
        }
    }
    // The table as given, not a kept copy from `others`, stands for its own id, so links are
    // checked against the texts being edited.
    byId.insert(table.id, &table);
    const LinkGraph graph = linkGraph(all);
    for (int i = 0; i < table.rows.size(); ++i) {
        for (const Link& link : findLinks(table.rows.at(i).text)) {
            if (!link.byId) {
                problems.append({i, QStringLiteral("no table is named \"%1\"").arg(link.target)});
                continue;
            }
            // Must come before the name is fetched below, which would otherwise go through a null
            // pointer.
            if (!byId.contains(link.target)) {
                problems.append({i, QStringLiteral("a link names a table that no longer exists")});
                continue;
            }
            if (!link.count.isEmpty()) {
                const Notation::Parsed count = Notation::parse(link.count);
                // A count such as 2d4 spans 2 to 8 and passes. A bad count doesn't end the link's
                // checks: its loops and depth are still looked at.
                if (!count.ok() || count.expression.repeated || count.expression.minimum < 0 ||
                    count.expression.maximum > kMaxLinkCount)
                    problems.append({i, QStringLiteral("\"%1\" is no count of rolls from 0 to %2")
                                            .arg(link.count)
                                            .arg(kMaxLinkCount)});
            }
            QStringList path{table.id};
            QHash<QString, int> known;
            const QString name = byId.value(link.target)->name;
            // Caught here because depthFrom() compares only the tables it goes on to with `start`,
            // not the one it begins at.
            if (link.target == table.id) {
                problems.append({i, QStringLiteral("[[%1]] links the table to itself").arg(name)});
                continue;
            }
            // Starts at level 2, since the table being checked is level 1 of the chain.
            const int depth = depthFrom(graph, link.target, table.id, path, known, 2);
            if (depth < 0) {
                QStringList names;
                for (const QString& id : std::as_const(path))
                    names << byId.value(id)->name;
                problems.append(
                    {i, QStringLiteral("[[%1]] runs in a loop: %2").arg(name, names.join(QStringLiteral(" → ")))});
            } else if (depth + 1 > kMaxLinkDepth) {
                // The depth leaves out the table itself, hence the 1 added: a depth of 9 makes ten
                // tables and passes, a depth of 10 makes eleven.
                problems.append(
                    {i, QStringLiteral("[[%1]] leads more than %2 tables deep").arg(name).arg(kMaxLinkDepth)});
            }
        }
    }
}
} // namespace

// Lists the values in ascending order for checkRanges(). When `error` is set, `values` is empty
// and must not be relied on.
FormulaValues formulaValues(const QString& formula)
{
    FormulaValues result;
    const Notation::Parsed parsed = Notation::parse(formula);
    if (formula.trimmed().isEmpty()) {
        result.error = QStringLiteral("The table needs a formula, such as 1d20");
        return result;
    }
    if (!parsed.ok()) {
        result.error = QStringLiteral("The formula %1").arg(parsed.error);
        return result;
    }
    if (parsed.expression.repeated) {
        result.error = QStringLiteral("The formula must give one number, not a repeated roll");
        return result;
    }
    result.minimum = parsed.expression.minimum;
    result.maximum = parsed.expression.maximum;
    const Notation::Distribution distribution = Notation::distribution(parsed.expression);
    if (distribution.ok()) {
        for (const Notation::Outcome& outcome : distribution.outcomes)
            result.values << outcome.value;
        // The exact outcomes replace the parsed bounds, so the range shown in messages matches the
        // values listed.
        result.minimum = result.values.constFirst();
        result.maximum = result.values.constLast();
    } else if (result.maximum - result.minimum < kMaxSpread) {
        // Without an exact distribution each whole number between the bounds counts as possible,
        // so rows may be asked to cover numbers the formula skips.
        for (qint64 v = result.minimum; v <= result.maximum; ++v)
            result.values << v;
    } else {
        result.error = QStringLiteral("The formula gives too many values for a table's rows");
    }
    return result;
}

// Gathers problems from all the checks instead of stopping at the first; an empty list means the
// table passed.
QList<Problem> checkTable(const Table& table, const QList<Table>& others)
{
    QList<Problem> problems;
    checkName(table, others, problems);
    if (table.rows.isEmpty())
        problems.append({-1, QStringLiteral("The table has no rows")});
    if (table.rows.size() > kMaxRows)
        problems.append({-1, QStringLiteral("The table has more than %1 rows").arg(kMaxRows)});
    for (int i = 0; i < table.rows.size(); ++i) {
        const QString& text = table.rows.at(i).text;
        if (text.trimmed().isEmpty())
            problems.append({i, QStringLiteral("the text is empty")});
        else if (text.size() > kMaxTextLength)
            problems.append({i, QStringLiteral("the text is longer than %1 characters").arg(kMaxTextLength)});
    }
    if (table.weighted)
        checkWeights(table, problems);
    else if (!table.rows.isEmpty())
        checkRanges(table, problems);
    checkLinks(table, others, problems);
    // Problems of the whole table have row -1 and so come first. The stable sort keeps the order
    // of the checks within a row.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.row < b.row; });
    return problems;
}

QString problemText(const Problem& problem)
{
    return problem.row < 0 ? problem.text : QStringLiteral("Row %1: %2").arg(problem.row + 1).arg(problem.text);
}

QStringList problemLines(const QList<Problem>& problems, int limit)
{
    QStringList lines;
    for (const Problem& problem : problems) {
        // With 5 problems and a limit of 3 this gives three lines and "… and 2 more"; exactly 3
        // problems give no extra line.
        if (lines.size() == limit) {
            lines << QStringLiteral("… and %1 more").arg(problems.size() - limit);
            break;
        }
        lines << problemText(problem);
    }
    return lines;
}
} // namespace Tables
