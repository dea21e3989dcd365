// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/NotationDistribution.h"

#include "notation/NotationFaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace Notation {
namespace {
// Operations (about one multiply-add each) allowed for one distribution.
constexpr double kWorkBudget = 150e6;
// The widest run of numbers a part is held in as a dense array.
constexpr qint64 kMaxSpan = 1000000;

// The reasons for refusing a distribution, passed to the caller as Distribution::tooLarge. The
// figures in them repeat the limits that checkValues and checkSpan test, so a changed limit needs
// its text changed too.
const char* const kManyValues = "the exact distribution has more than 100000 values";
const char* const kWideSpread = "the exact distribution spreads over more than 1000000 numbers";
const char* const kTooLong = "the exact distribution would take too long to compute";

// Thrown inside this file only: distribution() turns it into its answer.
struct TooLarge
{
    const char* reason;
};

// One allowance for the whole expression: Calculator owns it and lends it to each term, so many
// modest terms can use it up together.
class Budget
{
public:
    // Call this before the work and its allocations, so that an oversized job stops up front. The
    // count is a double so that products of sizes cannot wrap round.
    void charge(double operations)
    {
        m_left -= operations;
        if (m_left < 0)
            throw TooLarge{kTooLong};
    }

private:
    double m_left = kWorkBudget;
};

// Probabilities of first, first + 1, ... (zeros inside allowed).
struct Dense
{
    // The number p[0] stands for; p[i] belongs to first + i. An empty p means no outcome at all,
    // unlike delta(0), which is a certain 0.
    qint64 first = 0;
    std::vector<double> p;

    qint64 size() const { return static_cast<qint64>(p.size()); }
    bool empty() const { return p.empty(); }
};

// delta(0) is the sum of no dice, the starting point of powers and chains.
Dense delta(qint64 value)
{
    return {value, {1.0}};
}

// Runs before arrays are sized, so a wide spread ends in TooLarge rather than a huge allocation.
// Exactly kMaxSpan numbers still pass.
void checkSpan(qint64 span)
{
    if (span > kMaxSpan)
        throw TooLarge{kWideSpread};
}

// Drops the zeros at both ends.
void trim(Dense& d)
{
    std::size_t begin = 0;
    while (begin < d.p.size() && d.p[begin] == 0)
        ++begin;
    std::size_t end = d.p.size();
    while (end > begin && d.p[end - 1] == 0)
        --end;
    // Nothing but zeros becomes the empty Dense, which chain() and keepChains() rely on to stop
    // early.
    if (begin == end) {
        d = {};
        return;
    }
    d.p = std::vector<double>(d.p.begin() + static_cast<std::ptrdiff_t>(begin),
                              d.p.begin() + static_cast<std::ptrdiff_t>(end));
    d.first += static_cast<qint64>(begin);
}

// The distribution of the sum of two independent parts: each pair of entries adds its product at
// the sum of their positions. Two d6 start at 1 with six entries each, so the result starts at 2
// with 6 + 6 - 1 = 11 entries, the sums 2 to 12.
Dense convolve(const Dense& a, const Dense& b, Budget& budget)
{
    if (a.empty() || b.empty())
        return {};
    checkSpan(a.size() + b.size() - 1);
    budget.charge(static_cast<double>(a.size()) * static_cast<double>(b.size()));
    Dense r{a.first + b.first, std::vector<double>(static_cast<std::size_t>(a.size() + b.size() - 1), 0.0)};
    const std::size_t nb = b.p.size();
    for (std::size_t i = 0; i < a.p.size(); ++i) {
        const double w = a.p[i];
        if (w == 0)
            continue;
        double* out = r.p.data() + i;
        const double* in = b.p.data();
        for (std::size_t j = 0; j < nb; ++j)
            out[j] += w * in[j];
    }
    return r;
}

// into += scale * add, moved by `shift`
void accumulate(Dense& into, const Dense& add, double scale = 1.0, qint64 shift = 0)
{
    if (add.empty())
        return;
    const qint64 addFirst = add.first + shift;
    if (into.empty()) {
        into.first = addFirst;
        into.p.assign(add.p.size(), 0.0);
    }
    // Widens `into` to cover both ranges: 3 ... 5 joined by 1 ... 4 becomes 1 ... 5, with two
    // zeros put in front.
    const qint64 first = std::min(into.first, addFirst);
    const qint64 end = std::max(into.first + into.size(), addFirst + add.size());
    checkSpan(end - first);
    if (first < into.first)
        into.p.insert(into.p.begin(), static_cast<std::size_t>(into.first - first), 0.0);
    into.first = first;
    into.p.resize(static_cast<std::size_t>(end - first), 0.0);
    double* out = into.p.data() + (addFirst - first);
    for (std::size_t j = 0; j < add.p.size(); ++j)
        out[j] += scale * add.p[j];
}

// The sum of n independent copies of x by repeated squaring. For n = 5 (binary 101) the result
// takes x, x is squared twice, and the result takes that fourth power. n = 0 gives a certain 0.
Dense power(Dense x, int n, Budget& budget)
{
    Dense result = delta(0);
    while (n > 0) {
        if (n & 1)
            result = convolve(result, x, budget);
        n >>= 1;
        // No squaring after the last bit: it could exceed the span or the budget for a power that
        // is not used.
        if (n > 0)
            x = convolve(x, x, budget);
    }
    trim(result);
    return result;
}

// The chance of 0 ... r dice of r landing on a value each lands on with
// chance q: below `t` one by one, from `t` on as one tail.
class Binomial
{
public:
    // Entry k is ln(k!), with 0! and 1! left at 0. Logarithms keep large counts in range, where
    // 171! would already overflow a double. `largest` must be at least every r later passed to
    // split().
    explicit Binomial(int largest) : m_logFactorial(static_cast<std::size_t>(largest) + 1, 0.0)
    {
        for (std::size_t k = 2; k < m_logFactorial.size(); ++k)
            m_logFactorial[k] = m_logFactorial[k - 1] + std::log(static_cast<double>(k));
    }

    // pmf[c] for c < min(t, r + 1); returns P(c >= t).
    double split(int r, double q, int t, std::vector<double>& pmf) const
    {
        // With t = 3, r = 5 gives entries for c = 0, 1, 2, and r = 1 gives only c = 0, 1.
        pmf.assign(static_cast<std::size_t>(std::min(t, r + 1)), 0.0);
        // A certain value takes all r dice. It is handled apart because log1p(-1) is minus
        // infinity, and 0 times that is not a number.
        if (q >= 1.0) {
            if (r < t) {
                pmf[static_cast<std::size_t>(r)] = 1.0;
                return 0.0;
            }
            return 1.0;
        }
        const double logQ = std::log(q);
        const double logNotQ = std::log1p(-q);
        // The binomial formula r! / (c! (r - c)!) * q^c * (1 - q)^(r - c), taken through
        // logarithms.
        const auto chance = [&](int c) {
            return std::exp(m_logFactorial[static_cast<std::size_t>(r)] - m_logFactorial[static_cast<std::size_t>(c)] -
                            m_logFactorial[static_cast<std::size_t>(r - c)] + c * logQ + (r - c) * logNotQ);
        };
        double head = 0;
        for (int c = 0; c < static_cast<int>(pmf.size()); ++c) {
            pmf[static_cast<std::size_t>(c)] = chance(c);
            head += pmf[static_cast<std::size_t>(c)];
        }
        if (r < t)
            return 0.0;
        // A small tail is summed term by term, so that it keeps its precision.
        if (head < 0.5)
            return 1.0 - head;
        double tail = 0;
        for (int c = r; c >= t; --c)
            tail += chance(c);
        return tail;
    }

private:
    std::vector<double> m_logFactorial;
};

// One die's outcomes: its values in ascending order with their chances and
// the score each adds when it counts (its value, or +1 / 0 / -1).
struct Law
{
    // The three vectors run in parallel: index i is the same outcome in each.
    std::vector<qint64> values;
    std::vector<double> chances;
    // Values may share a score: a d6 that counts 5 and 6 as successes scores 0, 0, 0, 0, 1, 1.
    // Selection compares values, while sums add scores.
    std::vector<qint64> scores;

    // The chances laid out by score.
    Dense scored() const
    {
        // Both ends are dereferenced, so the law must hold at least one outcome.
        const qint64 low = *std::min_element(scores.begin(), scores.end());
        const qint64 high = *std::max_element(scores.begin(), scores.end());
        checkSpan(high - low + 1);
        Dense d{low, std::vector<double>(static_cast<std::size_t>(high - low + 1), 0.0)};
        for (std::size_t i = 0; i < scores.size(); ++i)
            d.p[static_cast<std::size_t>(scores[i] - low)] += chances[i];
        return d;
    }
};

// Works out one dice term. The constructor settles each face's chance with rerolls included, and
// run() then picks a method: a power when all dice count, order statistics when independent dice
// are selected, or a walk over multisets when explosions add dice that are selected singly. It
// keeps references to the term and the budget, which must outlive it.
class TermCalculator
{
public:
    TermCalculator(const DiceTerm& term, Budget& budget) : m_term(term), m_faces(termFaces(term)), m_budget(budget)
    {
        faceChances();
    }

    Dense run();

private:
    // A value matching both conditions scores 1 - 1 = 0.
    qint64 score(qint64 value) const
    {
        if (!m_term.counts())
            return value;
        return (m_term.countsSuccesses && m_term.success.matches(value) ? 1 : 0) -
               (m_term.countsFailures && m_term.failure.matches(value) ? 1 : 0);
    }
    void faceChances();
    // The chances of the faces of `set` laid out by their scores.
    Dense scored(const FaceSet& set) const;
    Dense values(const FaceSet& set) const;
    Law faceLaw() const;
    Dense chain(const Dense& exploding, const Dense& stopping, const Dense& any);
    Dense keepIid(const Law& law);
    Dense keepChains();

    const DiceTerm& m_term;
    TermFaces m_faces;
    Budget& m_budget;
    std::vector<double> m_chance; // of face v at v - 1: one roll with its rerolls done
};

// Gives each face its chance after rerolls, so the other methods need no reroll logic. `fill` adds
// rather than sets, because Reroll::Once gives some faces two shares.
void TermCalculator::faceChances()
{
    const int sides = m_term.sides;
    m_budget.charge(sides);
    m_chance.assign(static_cast<std::size_t>(sides), 0.0);
    const auto fill = [&](const FaceSet& set, double chance) {
        for (const auto& [first, last] : set.ranges()) {
            for (qint64 v = first; v <= last; ++v)
                m_chance[static_cast<std::size_t>(v - 1)] += chance;
        }
    };
    switch (m_term.reroll) {
    case Reroll::None:
        fill(m_faces.all, 1.0 / sides);
        break;
    // A d6 that rerolls 1 and 2 leaves four faces at 1/4 each.
    case Reroll::WhileMatching:
        // Rerolling until a face stays: even over the faces that stay.
        fill(m_faces.possible, 1.0 / static_cast<double>(m_faces.possible.count()));
        break;
    case Reroll::Once: {
        // The first roll stays, or is rerolled once and the second stays.
        const double rerolled = static_cast<double>(m_faces.rerolled.count()) / sides;
        // On a d6 rerolling 1 once, `rerolled` is 1/6. Each face gets 1/36 from the second roll,
        // and 2 to 6 get another 1/6, making 7/36; together that is 1/36 + 35/36 = 1.
        fill(m_faces.all, rerolled / sides);
        fill(m_faces.all.without(m_faces.rerolled), 1.0 / sides);
        break;
    }
    }
}

// Faces laid out by value, with zeros for those between the set's ranges. The chances are not
// scaled up to 1, so the exploding and stopping parts can be multiplied and added directly in
// chain().
Dense TermCalculator::values(const FaceSet& set) const
{
    if (set.empty())
        return {};
    Dense d{set.first(), std::vector<double>(static_cast<std::size_t>(set.last() - set.first() + 1), 0.0)};
    for (const auto& [first, last] : set.ranges()) {
        for (qint64 v = first; v <= last; ++v)
            d.p[static_cast<std::size_t>(v - set.first())] = m_chance[static_cast<std::size_t>(v - 1)];
    }
    return d;
}

Dense TermCalculator::scored(const FaceSet& set) const
{
    if (!m_term.counts())
        return values(set);
    // Scores are -1, 0 or 1, so three slots at score + 1 are enough; trimming removes unused ends
    // and turns an empty set into an empty Dense.
    Dense d{-1, {0.0, 0.0, 0.0}};
    for (const auto& [first, last] : set.ranges()) {
        for (qint64 v = first; v <= last; ++v)
            d.p[static_cast<std::size_t>(score(v) + 1)] += m_chance[static_cast<std::size_t>(v - 1)];
    }
    trim(d);
    return d;
}

// keepIid() and keepChains() compare dice by their index here, so the values must stay ascending.
Law TermCalculator::faceLaw() const
{
    Law law;
    for (const auto& [first, last] : m_faces.possible.ranges()) {
        for (qint64 v = first; v <= last; ++v) {
            const double chance = m_chance[static_cast<std::size_t>(v - 1)];
            if (chance <= 0)
                continue;
            law.values.push_back(v);
            law.chances.push_back(chance);
            law.scores.push_back(score(v));
        }
    }
    return law;
}

// Chains of dice: up to kMaxExplosions dice whose faces explode, then one that
// stops; at the cap the last die is whatever it shows.
Dense TermCalculator::chain(const Dense& exploding, const Dense& stopping, const Dense& any)
{
    Dense result;
    Dense run = delta(0); // the exploding dice so far
    for (int k = 0; k <= kMaxExplosions; ++k) {
        if (k == kMaxExplosions) {
            accumulate(result, convolve(run, any, m_budget));
            break;
        }
        // On a d6 exploding on 6, k = 0 adds 1 ... 5 at 1/6 each and k = 1 adds 7 ... 11 at 1/36
        // each; a total of 6 cannot occur.
        accumulate(result, convolve(run, stopping, m_budget));
        run = convolve(run, exploding, m_budget);
        trim(run);
        // The chance of going on has vanished, so longer chains would add nothing.
        if (run.empty())
            break;
    }
    trim(result);
    return result;
}

Dense TermCalculator::run()
{
    // An explosion rule with no face to trigger it takes the simpler route.
    const bool explodes = m_term.explosion != Explosion::None && !m_faces.exploding.empty();
    const int n = m_term.count;
    if (!explodes) {
        if (m_term.selection == Selection::All)
            return power(scored(m_faces.possible), n, m_budget);
        return keepIid(faceLaw());
    }
    if (m_term.explosion == Explosion::Compound) {
        // A compounded die is the sum of its chain; its score comes from that sum.
        const Dense totals = chain(values(m_faces.exploding), values(m_faces.stopping), values(m_faces.possible));
        Law law;
        for (qint64 i = 0; i < totals.size(); ++i) {
            const double chance = totals.p[static_cast<std::size_t>(i)];
            if (chance <= 0)
                continue;
            law.values.push_back(totals.first + i);
            law.chances.push_back(chance);
            law.scores.push_back(score(totals.first + i));
        }
        // A compounded chain counts as one die and the dice stay independent, so order statistics
        // still apply.
        if (m_term.selection != Selection::All)
            return keepIid(law);
        return power(law.scored(), n, m_budget);
    }
    // When all dice count, only the sum matters, so a whole chain can be treated as one part and
    // raised to the power n.
    if (m_term.selection == Selection::All)
        return power(chain(scored(m_faces.exploding), scored(m_faces.stopping), scored(m_faces.possible)), n, m_budget);
    return keepChains();
}

// Keep or drop over n independent dice of one law, by the order statistics:
// the values are visited from the end the kept dice come from, and at each
// the number of the remaining dice showing it is binomial.
Dense TermCalculator::keepIid(const Law& law)
{
    const int n = m_term.count;
    const int m = m_term.selected;
    int kept = m;
    bool highest = true;
    switch (m_term.selection) {
    case Selection::All:
    case Selection::KeepHighest:
        break;
    case Selection::KeepLowest:
        highest = false;
        break;
    // Dropping the highest of 4 dice is keeping the 3 lowest, so the visit starts from the low
    // end.
    case Selection::DropHighest:
        kept = n - m;
        highest = false;
        break;
    case Selection::DropLowest:
        kept = n - m;
        break;
    }
    if (kept == 0)
        return delta(0);
    if (kept == n)
        return power(law.scored(), n, m_budget);

    const std::size_t count = law.values.size();
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = highest ? count - 1 - i : i;
    // The chance of the values not yet visited, summed from the far end.
    std::vector<double> remaining(count + 1, 0.0);
    // remaining[i] covers order[i] and all values after it. Dividing a chance by it gives the
    // chance for a die known to show none of the values already visited.
    for (std::size_t i = count; i-- > 0;)
        remaining[i] = remaining[i + 1] + law.chances[order[i]];

    const qint64 low = *std::min_element(law.scores.begin(), law.scores.end());
    const qint64 high = *std::max_element(law.scores.begin(), law.scores.end());
    const qint64 width = high - low;
    checkSpan(width * kept + 1);
    // cur[j]: j dice placed so far, indexed by their score sum - j * low.
    const auto layer = [&](int j) { return std::vector<double>(static_cast<std::size_t>(width * j + 1), 0.0); };
    // Layers exist only for fewer than `kept` dice; once the last place is filled, the chance
    // moves to `done`.
    std::vector<std::vector<double>> cur(static_cast<std::size_t>(kept));
    std::vector<bool> live(static_cast<std::size_t>(kept), false);
    cur[0] = layer(0);
    cur[0][0] = 1.0;
    live[0] = true;
    std::vector<double> done = layer(kept);
    const Binomial binomial(n);
    std::vector<double> pmf;

    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t index = order[i];
        // The last value must take all dice left, so q is set to exactly 1 rather than to a
        // rounded quotient.
        const double q = i + 1 == count ? 1.0 : std::min(1.0, law.chances[index] / remaining[i]);
        const qint64 step = law.scores[index] - low;
        double work = 0;
        for (int j = 0; j < kept; ++j) {
            if (live[static_cast<std::size_t>(j)])
                work += static_cast<double>(cur[static_cast<std::size_t>(j)].size()) * (kept - j + 1) + n;
        }
        m_budget.charge(work);
        // A separate table is needed: adding into `cur` would let dice placed at this value be
        // processed at the same value again.
        std::vector<std::vector<double>> next(static_cast<std::size_t>(kept));
        std::vector<bool> nextLive(static_cast<std::size_t>(kept), false);
        for (int j = 0; j < kept; ++j) {
            if (!live[static_cast<std::size_t>(j)])
                continue;
            // r dice show none of the earlier values and t places are free. If c < t of them show
            // this value, the count moves from j to j + c.
            const int r = n - j;
            const int t = kept - j;
            const double tail = binomial.split(r, q, t, pmf);
            const std::vector<double>& from = cur[static_cast<std::size_t>(j)];
            for (int c = 0; c < static_cast<int>(pmf.size()); ++c) {
                const double chance = pmf[static_cast<std::size_t>(c)];
                if (chance == 0)
                    continue;
                auto& to = next[static_cast<std::size_t>(j + c)];
                if (to.empty())
                    to = layer(j + c);
                nextLive[static_cast<std::size_t>(j + c)] = true;
                // Each layer's index already leaves out low for every die placed, so c dice move
                // it by c * (score - low).
                const std::size_t shift = static_cast<std::size_t>(c * step);
                for (std::size_t s = 0; s < from.size(); ++s)
                    to[s + shift] += from[s] * chance;
            }
            // At least t dice show this value, so they fill the free places and any surplus is not
            // kept. For 2d6 keeping the highest, 6 puts 11/36 into `done` and leaves 25/36; 5 then
            // has q = 1/5 and a tail of 9/25, which adds 9/36.
            if (tail > 0) {
                const std::size_t shift = static_cast<std::size_t>(t * step);
                for (std::size_t s = 0; s < from.size(); ++s)
                    done[s + shift] += from[s] * tail;
            }
        }
        cur = std::move(next);
        live = std::move(nextLive);
    }
    Dense result{low * kept, std::move(done)};
    trim(result);
    return result;
}

// Keep or drop where each explosion adds a die of its own: the dice are taken
// chain by chain, die by die, keeping the multiset of the m dice at the
// kept (or dropped) end and, for a drop, the score of the dice that stay.
Dense TermCalculator::keepChains()
{
    const Law law = faceLaw();
    const auto faces = static_cast<int>(law.values.size());
    const int m = m_term.selected;
    const bool highest = m_term.selection == Selection::KeepHighest || m_term.selection == Selection::DropHighest;
    const bool keeps = m_term.selection == Selection::KeepHighest || m_term.selection == Selection::KeepLowest;
    // Keeping nothing scores 0. Dropping nothing carries on with an empty multiset, where each die
    // leaves, and is scored, as soon as it is rolled.
    if (m == 0 && keeps)
        return delta(0);

    // A multiset is its members' face indexes, weakest first (the one pushed
    // out next), as digits 1 ... faces in base faces + 1; 0 ends it.
    const double digitsFit = std::log2(static_cast<double>(faces + 1)) * m;
    // The key must fit in 64 bits. Six possible faces give base 7, about 2.8 bits a digit, so up
    // to 22 selected dice pass.
    if (digitsFit > 62)
        throw TooLarge{kTooLong};
    const auto base = static_cast<std::uint64_t>(faces + 1);
    const auto stronger = [&](int a, int b) { return highest ? a > b : a < b; };

    struct State
    {
        std::uint64_t key = 0;
        std::vector<int> members; // weakest first
    };
    std::vector<State> states;
    std::unordered_map<std::uint64_t, int> ids;
    // Returns a multiset's index in `states`, adding it when new. Face indexes 2 and 5 in base 7
    // give 6 * 7 + 3 = 45, with the weakest in the lowest digit. Members must be sorted, or equal
    // multisets would get different keys.
    const auto idOf = [&](const std::vector<int>& members) {
        std::uint64_t key = 0;
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            key = key * base + static_cast<std::uint64_t>(*it + 1);
        const auto [it, added] = ids.try_emplace(key, static_cast<int>(states.size()));
        if (added)
            states.push_back({key, members});
        return it->second;
    };
    // Transitions by state and face, made when first needed: the next state
    // and the score the die that leaves the multiset adds (for a drop).
    struct Move
    {
        int to = -1;
        qint64 added = 0;
    };
    std::vector<std::vector<Move>> moves;
    // Puts one die showing `face` into a multiset and returns where that leads. The result is a
    // copy, since a later call may reallocate the table.
    const auto move = [&](int state, int face) -> Move {
        if (moves.size() < states.size())
            moves.resize(states.size());
        auto& row = moves[static_cast<std::size_t>(state)];
        if (row.empty())
            row.assign(static_cast<std::size_t>(faces), Move{});
        Move& slot = row[static_cast<std::size_t>(face)];
        if (slot.to >= 0)
            return slot;
        std::vector<int> members = states[static_cast<std::size_t>(state)].members;
        int leaving = -1;
        // A full multiset loses one die: the newcomer unless it is stronger than the weakest
        // member, otherwise that member. On a tie the two dice have the same face, so it makes no
        // difference which leaves.
        if (static_cast<int>(members.size()) == m) {
            if (m == 0 || !stronger(face, members.front())) {
                leaving = face;
            } else {
                leaving = members.front();
                members.erase(members.begin());
            }
        }
        // Inserts the die so that the weakest stays in front, where the next replacement looks for
        // it.
        if (leaving != face) {
            auto at = members.begin();
            while (at != members.end() && stronger(face, *at))
                ++at;
            members.insert(at, face);
        }
        // A die that leaves a drop's multiset cannot be dropped any more, so its score is final
        // and added now. For a keep, a die that leaves counts for nothing.
        Move made{idOf(members), keeps || leaving < 0 ? 0 : law.scores[static_cast<std::size_t>(leaving)]};
        // idOf may have grown the tables: look the slot up again.
        moves.resize(states.size());
        moves[static_cast<std::size_t>(state)][static_cast<std::size_t>(face)] = made;
        return made;
    };

    std::vector<bool> explodes(static_cast<std::size_t>(faces));
    for (int f = 0; f < faces; ++f)
        explodes[static_cast<std::size_t>(f)] = m_faces.exploding.contains(law.values[static_cast<std::size_t>(f)]);

    // dist[id] holds the chance of being in that multiset, spread over the score added so far.
    std::vector<Dense> dist;
    dist.resize(static_cast<std::size_t>(idOf({}) + 1));
    dist[0] = delta(0);
    for (int c = 0; c < m_term.count; ++c) {
        // `active` holds states whose current chain goes on, `finished` those where it has
        // stopped. The finished states of one chain are the start of the next.
        std::vector<Dense> active = std::move(dist);
        std::vector<Dense> finished;
        for (int k = 0; k <= kMaxExplosions; ++k) {
            double work = 0;
            for (const Dense& d : active)
                work += static_cast<double>(d.size()) * faces;
            if (work == 0)
                break;
            m_budget.charge(work + static_cast<double>(active.size()));
            std::vector<Dense> next;
            for (std::size_t s = 0; s < active.size(); ++s) {
                const Dense& from = active[s];
                if (from.empty())
                    continue;
                for (int f = 0; f < faces; ++f) {
                    // Comes before the resize below, because it may create the state it leads to.
                    const Move mv = move(static_cast<int>(s), f);
                    // At the cap even an exploding face ends the chain.
                    const bool onward = k < kMaxExplosions && explodes[static_cast<std::size_t>(f)];
                    std::vector<Dense>& into = onward ? next : finished;
                    if (into.size() < states.size())
                        into.resize(states.size());
                    accumulate(into[static_cast<std::size_t>(mv.to)], from, law.chances[static_cast<std::size_t>(f)],
                               mv.added);
                }
            }
            for (Dense& d : next)
                trim(d);
            active = std::move(next);
        }
        dist = std::move(finished);
    }

    Dense result;
    for (std::size_t s = 0; s < dist.size(); ++s) {
        if (dist[s].empty())
            continue;
        // A drop's members are the dropped dice; the scores of the others are already in the
        // distribution.
        if (!keeps) {
            accumulate(result, dist[s]);
            continue;
        }
        // A keep's members are scored only now, when no later die can push them out.
        qint64 sum = 0;
        for (const int member : states[s].members)
            sum += law.scores[static_cast<std::size_t>(member)];
        accumulate(result, dist[s], 1.0, sum);
    }
    trim(result);
    return result;
}

// A part of the expression: its values ascending, each with a chance above 0.
using Sparse = std::vector<Outcome>;

void checkValues(std::size_t count)
{
    if (count > static_cast<std::size_t>(kMaxDistributionValues))
        throw TooLarge{kManyValues};
}

// Index order keeps the list ascending, which combine() relies on.
Sparse sparse(const Dense& d)
{
    Sparse s;
    for (std::size_t i = 0; i < d.p.size(); ++i) {
        if (d.p[i] > 0)
            s.push_back({d.first + static_cast<qint64>(i), d.p[i]});
    }
    checkValues(s.size());
    return s;
}

// Rounds down, where C++ division rounds towards zero: -7 / 2 gives -3 with remainder -1, so the
// result is -4, while -6 / 2 stays -3. b must not be 0.
qint64 floorDivide(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Evaluates the expression tree from the leaves up, turning each dice term into a list of outcomes
// and joining operands as independent parts. All nodes draw on one budget, and the expression must
// outlive the object.
class Calculator
{
public:
    explicit Calculator(const Expression& expression) : m_expression(expression) {}

    Sparse node(int index);

private:
    Sparse combine(Node::Kind kind, const Sparse& a, const Sparse& b);

    const Expression& m_expression;
    Budget m_budget;
};

// Both lists must be ascending and not empty, since their first and last entries give the spans.
Sparse Calculator::combine(Node::Kind kind, const Sparse& a, const Sparse& b)
{
    const double pairs = static_cast<double>(a.size()) * static_cast<double>(b.size());
    const qint64 spanB = b.back().value - b.front().value + 1;
    const qint64 spanA = a.back().value - a.front().value + 1;
    const bool sum = kind == Node::Kind::Add || kind == Node::Kind::Subtract;
    // A sum over a dense run of numbers adds into an array; anything else
    // collects its values in a table.
    if (sum && spanA + spanB - 1 <= kMaxSpan && static_cast<double>(spanB) <= 8.0 * static_cast<double>(b.size())) {
        // The array also walks the gaps in b, so it is used only when b fills at least an eighth
        // of its span. Values 0 and 10 span 11, within 8 * 2 = 16; values 0 and 100 span 101 and
        // go to the table.
        m_budget.charge(static_cast<double>(a.size()) * static_cast<double>(spanB) +
                        static_cast<double>(spanA + spanB));
        const bool minus = kind == Node::Kind::Subtract;
        // Subtraction adds the negated b. For 1d6 - 1d4, bd starts at -4 and r at 1 - 4 = -3, with
        // 6 + 4 - 1 = 9 entries up to 5.
        Dense bd{minus ? -b.back().value : b.front().value, std::vector<double>(static_cast<std::size_t>(spanB), 0.0)};
        for (const Outcome& o : b)
            bd.p[static_cast<std::size_t>((minus ? -o.value : o.value) - bd.first)] = o.probability;
        Dense r{a.front().value + bd.first, std::vector<double>(static_cast<std::size_t>(spanA + spanB - 1), 0.0)};
        for (const Outcome& o : a) {
            double* out = r.p.data() + (o.value - a.front().value);
            for (std::size_t j = 0; j < bd.p.size(); ++j)
                out[j] += o.probability * bd.p[j];
        }
        return sparse(r);
    }
    // Each pair is charged as eight operations, as a table update costs more than a multiply-add.
    m_budget.charge(pairs * 8);
    std::unordered_map<qint64, double> table;
    for (const Outcome& x : a) {
        for (const Outcome& y : b) {
            qint64 v = 0;
            switch (kind) {
            case Node::Kind::Add:
                v = x.value + y.value;
                break;
            case Node::Kind::Subtract:
                v = x.value - y.value;
                break;
            case Node::Kind::Multiply:
                v = x.value * y.value;
                break;
            default:
                v = floorDivide(x.value, y.value);
                break;
            }
            // Different pairs can meet at one value, such as 2 * 6 and 3 * 4 at 12.
            table[v] += x.probability * y.probability;
            // Checked while filling, so the table stops growing just past the limit.
            checkValues(table.size());
        }
    }
    Sparse s;
    s.reserve(table.size());
    for (const auto& [value, chance] : table) {
        if (chance > 0)
            s.push_back({value, chance});
    }
    // The table has no order, and the next combine() needs ascending values.
    std::sort(s.begin(), s.end(), [](const Outcome& x, const Outcome& y) { return x.value < y.value; });
    return s;
}

Sparse Calculator::node(int index)
{
    const Node& n = m_expression.nodes[static_cast<std::size_t>(index)];
    switch (n.kind) {
    case Node::Kind::Number:
        return {{n.number, 1.0}};
    case Node::Kind::Dice:
        return sparse(TermCalculator(m_expression.terms[static_cast<std::size_t>(n.term)], m_budget).run());
    case Node::Kind::Negate: {
        Sparse s = node(n.left);
        // Negating would leave the list descending, so it is reversed: 1 ... 6 becomes -6 ... -1.
        std::reverse(s.begin(), s.end());
        for (Outcome& o : s)
            o.value = -o.value;
        return s;
    }
    case Node::Kind::Add:
    case Node::Kind::Subtract:
    case Node::Kind::Multiply:
    case Node::Kind::Divide: {
        const Sparse a = node(n.left);
        const Sparse b = node(n.right);
        return combine(n.kind, a, b);
    }
    }
    return {};
}
} // namespace

// Sets `error` for an empty expression, `tooLarge` when a limit was hit, or else the outcomes. The
// limits are reported apart from errors because the expression itself can be valid, so callers
// should look at both texts before using the outcomes.
Distribution distribution(const Expression& expression)
{
    Distribution result;
    if (expression.root < 0) {
        result.error = QStringLiteral("the expression is empty");
        return result;
    }
    try {
        Calculator calculator(expression);
        result.outcomes = calculator.node(expression.root);
    } catch (const TooLarge& tooLarge) {
        result.tooLarge = QString::fromLatin1(tooLarge.reason);
        result.outcomes.clear();
    }
    return result;
}

// A parse error is passed on unchanged and nothing is computed.
Distribution distribution(const QString& text)
{
    const Parsed parsed = parse(text);
    if (!parsed.ok()) {
        Distribution failed;
        failed.error = parsed.error;
        return failed;
    }
    return distribution(parsed.expression);
}
} // namespace Notation
