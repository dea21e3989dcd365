// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableLinks.h"

#include "notation/NotationExpression.h"

#include <QStringList>

namespace Tables {
namespace {
// Finds the [[...]] links in a text and swaps their targets between names and ids. findLinks does
// the scanning and readInside splits each inside into count and target; withNames and withIds then
// replace whole links at the positions found, leaving the text between them as it was.
const QString kOpen = QStringLiteral("[[");
const QString kClose = QStringLiteral("]]");

// Reads the inside of one link.
Link readInside(const QString& inside, const std::function<bool(const QString&)>& isName)
{
    Link link;
    const QString whole = inside.trimmed();
    link.target = whole;
    const qsizetype blank = whole.indexOf(QLatin1Char(' '));
    // A table really called "2d4 Goblin pockets" wins over reading "2d4" as a count. Without such
    // a table, the first word must parse as a notation that is not a repeated one; otherwise the
    // whole stays the target.
    if (blank > 0 && !(isName && isName(whole))) {
        const QString first = whole.left(blank);
        const Notation::Parsed parsed = Notation::parse(first);
        if (parsed.ok() && !parsed.expression.repeated) {
            link.count = first;
            link.target = whole.mid(blank + 1).trimmed();
        }
    }
    // Tested after the count is cut off, so "2d4 @abc" gives count "2d4" and id "abc".
    if (link.target.startsWith(QLatin1Char('@'))) {
        link.byId = true;
        link.target = link.target.mid(1);
    }
    return link;
}

QString written(const Link& link, const QString& target)
{
    return kOpen + (link.count.isEmpty() ? QString() : link.count + QLatin1Char(' ')) + target + kClose;
}
} // namespace

QList<Link> findLinks(const QString& text, const std::function<bool(const QString&)>& isName)
{
    QList<Link> links;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(kOpen, from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(kClose, open + kOpen.size());
        if (close < 0)
            break;
        const QString inside = text.mid(open + kOpen.size(), close - open - kOpen.size());
        // "[[ [[x]]": the link is the innermost one.
        const qsizetype again = inside.lastIndexOf(kOpen);
        // For "[[ [[x]]", open is 0, close 6 and again 1, so start is 0 + 2 + 1 = 3 and the link
        // is the 5 characters "[[x]]".
        const qsizetype start = again < 0 ? open : open + kOpen.size() + again;
        const QString content = text.mid(start + kOpen.size(), close - start - kOpen.size());
        if (!content.trimmed().isEmpty()) {
            Link link = readInside(content, isName);
            link.position = int(start);
            link.length = int(close + kClose.size() - start);
            links.append(link);
        }
        from = close + kClose.size();
    }
    return links;
}

QString withNames(const QString& text, const std::function<QString(const QString& id)>& nameOf)
{
    const QList<Link> links = findLinks(text);
    QString out = text;
    // Goes from last to first, because a replacement of another length shifts everything after it;
    // the earlier positions stay right.
    for (auto it = links.crbegin(); it != links.crend(); ++it) {
        if (!it->byId)
            continue;
        const QString name = nameOf(it->target);
        out.replace(it->position, it->length, written(*it, name.isEmpty() ? QStringLiteral("?") : name));
    }
    return out;
}

QString withIds(const QString& text, const std::function<QString(const QString& name)>& idOf, QStringList* missing)
{
    const QList<Link> links = findLinks(text, [&idOf](const QString& name) { return !idOf(name).isEmpty(); });
    QString out = text;
    for (auto it = links.crbegin(); it != links.crend(); ++it) {
        if (it->byId)
            continue;
        const QString id = idOf(it->target);
        if (id.isEmpty()) {
            // Prepending undoes the backward walk, so the names come out in text order.
            if (missing && !missing->contains(it->target))
                missing->prepend(it->target);
            continue;
        }
        out.replace(it->position, it->length, written(*it, QLatin1Char('@') + id));
    }
    return out;
}
} // namespace Tables
