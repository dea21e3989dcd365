// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/NotationFaces.h"

#include <algorithm>
#include <limits>

namespace Notation {
// Does the set arithmetic on whole numbers behind a dice term's modifiers. Conditions become
// sorted, disjoint closed ranges, and union, intersection and difference combine them without
// listing single faces, so the work depends on the number of ranges and not on the die's size.
// termFaces() at the end chains these steps: rerolls first, then explosions on what is left.
// Membership and indexing walk the ranges in ascending order and rely on that sorting. A range
// whose first number exceeds its last gives the empty set.
FaceSet FaceSet::range(qint64 first, qint64 last)
{
    FaceSet set;
    if (first <= last)
        set.m_ranges.emplace_back(first, last);
    return set;
}

// Narrows the span first ... last to the part the condition allows. With 1 ... 6, `>4` raises
// first to 5 and gives 5 ... 6; `>6` raises it to 7, past last, and gives the empty set.
FaceSet FaceSet::matching(const Condition& condition, qint64 first, qint64 last)
{
    const qint64 v = condition.value;
    switch (condition.compare) {
    case Compare::Equal:
        first = std::max(first, v);
        last = std::min(last, v);
        break;
    case Compare::Greater:
        first = std::max(first, v + 1);
        break;
    case Compare::GreaterOrEqual:
        first = std::max(first, v);
        break;
    case Compare::Less:
        last = std::min(last, v - 1);
        break;
    case Compare::LessOrEqual:
        last = std::min(last, v);
        break;
    }
    return range(first, last);
}

FaceSet FaceSet::united(const FaceSet& other) const
{
    std::vector<Range> all = m_ranges;
    all.insert(all.end(), other.m_ranges.begin(), other.m_ranges.end());
    std::sort(all.begin(), all.end());
    FaceSet set;
    for (const Range& r : all) {
        // Ranges that only touch are joined too: 1 ... 2 and 3 ... 4 become 1 ... 4. The sort
        // above guarantees that only the last range kept can meet the next one.
        if (!set.m_ranges.empty() && r.first <= set.m_ranges.back().second + 1)
            set.m_ranges.back().second = std::max(set.m_ranges.back().second, r.second);
        else
            set.m_ranges.push_back(r);
    }
    return set;
}

FaceSet FaceSet::intersected(const FaceSet& other) const
{
    FaceSet set;
    for (const Range& a : m_ranges) {
        for (const Range& b : other.m_ranges) {
            const qint64 first = std::max(a.first, b.first);
            const qint64 last = std::min(a.second, b.second);
            if (first <= last)
                set.m_ranges.emplace_back(first, last);
        }
    }
    std::sort(set.m_ranges.begin(), set.m_ranges.end());
    return set;
}

FaceSet FaceSet::without(const FaceSet& other) const
{
    if (m_ranges.empty())
        return {};
    // The complement of `other` within this set's span, then the intersection.
    FaceSet complement;
    // `next` is the lowest number not yet dealt with. For 1 ... 6 without 3 ... 4, the loop adds 1
    // ... 2 and moves `next` to 5, and the tail adds 5 ... 6.
    qint64 next = first();
    for (const Range& r : other.m_ranges) {
        if (r.second < next)
            continue;
        if (r.first > next)
            complement.m_ranges.emplace_back(next, std::min(r.first - 1, last()));
        next = std::max(next, r.second + 1);
        if (next > last())
            break;
    }
    if (next <= last())
        complement.m_ranges.emplace_back(next, last());
    // The complement ignores gaps in this set; intersecting removes them again.
    return intersected(complement);
}

qint64 FaceSet::count() const
{
    qint64 n = 0;
    for (const Range& r : m_ranges)
        n += r.second - r.first + 1;
    return n;
}

bool FaceSet::contains(qint64 value) const
{
    for (const Range& r : m_ranges) {
        if (value < r.first)
            return false;
        if (value <= r.second)
            return true;
    }
    return false;
}

// An index past the end gives the largest member, and an empty set gives 0.
qint64 FaceSet::at(qint64 index) const
{
    for (const Range& r : m_ranges) {
        const qint64 size = r.second - r.first + 1;
        if (index < size)
            return r.first + index;
        index -= size;
    }
    return m_ranges.empty() ? 0 : last();
}

TermFaces termFaces(const DiceTerm& term)
{
    TermFaces faces;
    faces.all = FaceSet::range(1, term.sides);
    for (const Condition& condition : term.rerollOn)
        faces.rerolled = faces.rerolled.united(FaceSet::matching(condition, term.sides));
    // A face rerolled once can come up again on the second roll and stays then.
    faces.possible = term.reroll == Reroll::WhileMatching ? faces.all.without(faces.rerolled) : faces.all;
    // Only possible faces can explode: a d6 rerolling `<3` and exploding on 6 has 3 ... 6
    // possible, 6 exploding and 3 ... 5 stopping.
    if (term.explosion != Explosion::None)
        faces.exploding = faces.possible.intersected(FaceSet::matching(term.explodeOn, term.sides));
    faces.stopping = faces.possible.without(faces.exploding);
    return faces;
}
} // namespace Notation
