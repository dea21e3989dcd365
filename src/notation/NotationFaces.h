// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notation/NotationTerm.h"

#include <utility>
#include <vector>

// The faces of a dice term sorted by what its modifiers do to them, for the
// parser's checks, the roller and the exact distribution alike.

namespace Notation {
/// Whole numbers as sorted, disjoint, closed ranges.
class FaceSet
{
public:
    using Range = std::pair<qint64, qint64>;

    FaceSet() = default;
    static FaceSet range(qint64 first, qint64 last);
    /// The numbers first ... last that `condition` matches.
    static FaceSet matching(const Condition& condition, qint64 first, qint64 last);
    /// The faces 1 ... sides that `condition` matches.
    static FaceSet matching(const Condition& condition, int sides) { return matching(condition, 1, sides); }

    FaceSet united(const FaceSet& other) const;
    FaceSet intersected(const FaceSet& other) const;
    FaceSet without(const FaceSet& other) const;

    bool empty() const { return m_ranges.empty(); }
    qint64 count() const;
    qint64 first() const { return m_ranges.front().first; }
    qint64 last() const { return m_ranges.back().second; }
    bool contains(qint64 value) const;
    /// The member at `index` (from 0) in ascending order.
    qint64 at(qint64 index) const;
    const std::vector<Range>& ranges() const { return m_ranges; }
    bool operator==(const FaceSet& other) const = default;

private:
    std::vector<Range> m_ranges;
};

/// A term's faces as its rerolls and explosions sort them.
struct TermFaces
{
    FaceSet all;       // 1 ... sides
    FaceSet rerolled;  // faces a reroll clause matches
    FaceSet possible;  // faces a die can show once its rerolls are done
    FaceSet exploding; // possible faces that explode (empty without explosions)
    FaceSet stopping;  // possible faces that do not explode
};

TermFaces termFaces(const DiceTerm& term);
} // namespace Notation
