// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/NotationRoll.h"

#include "notation/NotationFaces.h"
#include "notation/UniformDraw.h"

#include "app/RandomSource.h"

#include <algorithm>
#include <numeric>

namespace Notation {
namespace {
qint64 floorDivide(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

class Roller
{
public:
    Roller(const Expression& expression, const Draw& draw) : m_expression(expression), m_draw(draw) {}

    Repetition rollOnce()
    {
        Repetition repetition;
        repetition.terms.reserve(m_expression.terms.size());
        for (std::size_t t = 0; t < m_expression.terms.size(); ++t)
            repetition.terms.push_back(rollTerm(static_cast<int>(t)));
        repetition.total = evaluate(repetition, m_expression.root);
        return repetition;
    }

private:
    // One face with the term's rerolls done.
    int face(const DiceTerm& term, Die& die)
    {
        int value = m_draw(term.sides);
        if (term.reroll == Reroll::Once) {
            if (term.rerolls(value)) {
                die.rerolled.push_back(value);
                value = m_draw(term.sides);
            }
        } else if (term.reroll == Reroll::WhileMatching) {
            while (term.rerolls(value)) {
                die.rerolled.push_back(value);
                if (static_cast<int>(die.rerolled.size()) >= kMaxRerolls) {
                    // Each face that stays is as likely as by rerolling on.
                    const FaceSet possible = termFaces(term).possible;
                    value = static_cast<int>(possible.at(m_draw(static_cast<int>(possible.count())) - 1));
                    break;
                }
                value = m_draw(term.sides);
            }
        }
        return value;
    }

    TermRoll rollTerm(int index)
    {
        const DiceTerm& term = m_expression.terms[static_cast<std::size_t>(index)];
        TermRoll roll;
        roll.term = index;
        roll.dice.reserve(static_cast<std::size_t>(term.count));
        for (int n = 0; n < term.count; ++n) {
            if (term.explosion == Explosion::Compound) {
                Die die;
                for (int explosions = 0;; ++explosions) {
                    const int value = face(term, die);
                    die.parts.push_back(value);
                    die.value += value;
                    if (!term.explodeOn.matches(value))
                        break;
                    if (explosions == kMaxExplosions) {
                        die.capped = true;
                        break;
                    }
                    die.exploded = true;
                }
                if (die.parts.size() == 1)
                    die.parts.clear();
                roll.capped = roll.capped || die.capped;
                roll.dice.push_back(std::move(die));
                continue;
            }
            for (int explosions = 0;; ++explosions) {
                Die die;
                die.added = explosions > 0;
                die.value = face(term, die);
                const bool explodes = term.explosion == Explosion::Separate && term.explodeOn.matches(die.value);
                die.capped = explodes && explosions == kMaxExplosions;
                die.exploded = explodes && !die.capped;
                roll.capped = roll.capped || die.capped;
                roll.dice.push_back(std::move(die));
                if (!roll.dice.back().exploded)
                    break;
            }
        }
        select(term, roll.dice);
        for (Die& die : roll.dice) {
            if (die.dropped)
                continue;
            if (!term.counts()) {
                roll.value += die.value;
                continue;
            }
            die.success = term.countsSuccesses && term.success.matches(die.value);
            die.failure = term.countsFailures && term.failure.matches(die.value);
            roll.value += (die.success ? 1 : 0) - (die.failure ? 1 : 0);
        }
        return roll;
    }

    // Marks the dropped dice. Of equal dice the one rolled first is kept and
    // the one rolled later dropped.
    static void select(const DiceTerm& term, std::vector<Die>& dice)
    {
        if (term.selection == Selection::All)
            return;
        const bool keeps = term.selection == Selection::KeepHighest || term.selection == Selection::KeepLowest;
        const bool highest = term.selection == Selection::KeepHighest || term.selection == Selection::DropHighest;
        // The dice in the order they are chosen (to keep, or to drop), the first chosen first.
        std::vector<std::size_t> order(dice.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (dice[a].value != dice[b].value)
                return highest ? dice[a].value > dice[b].value : dice[a].value < dice[b].value;
            return keeps ? a < b : a > b;
        });
        const auto chosen = std::min(order.size(), static_cast<std::size_t>(term.selected));
        for (std::size_t k = 0; k < order.size(); ++k)
            dice[order[k]].dropped = keeps ? k >= chosen : k < chosen;
    }

    qint64 evaluate(const Repetition& repetition, int index) const
    {
        const Node& node = m_expression.nodes[static_cast<std::size_t>(index)];
        switch (node.kind) {
        case Node::Kind::Number:
            return node.number;
        case Node::Kind::Dice:
            return repetition.terms[static_cast<std::size_t>(node.term)].value;
        case Node::Kind::Negate:
            return -evaluate(repetition, node.left);
        case Node::Kind::Add:
            return evaluate(repetition, node.left) + evaluate(repetition, node.right);
        case Node::Kind::Subtract:
            return evaluate(repetition, node.left) - evaluate(repetition, node.right);
        case Node::Kind::Multiply:
            return evaluate(repetition, node.left) * evaluate(repetition, node.right);
        case Node::Kind::Divide:
            // The parser made sure that no divisor can be 0.
            return floorDivide(evaluate(repetition, node.left), evaluate(repetition, node.right));
        }
        return 0;
    }

    const Expression& m_expression;
    const Draw& m_draw;
};

Roll rollParsed(Expression&& expression, const Draw& draw)
{
    Roll result;
    result.expression = std::move(expression);
    if (result.expression.root < 0) {
        result.error = QStringLiteral("the expression is empty");
        return result;
    }
    Roller roller(result.expression, draw);
    result.repetitions.reserve(static_cast<std::size_t>(result.expression.repeats));
    for (int r = 0; r < result.expression.repeats; ++r)
        result.repetitions.push_back(roller.rollOnce());
    return result;
}
} // namespace

bool Roll::capped() const
{
    for (const Repetition& repetition : repetitions) {
        for (const TermRoll& term : repetition.terms) {
            if (term.capped)
                return true;
        }
    }
    return false;
}

Roll roll(const QString& text)
{
    Parsed parsed = parse(text);
    if (!parsed.ok()) {
        Roll failed;
        failed.expression = std::move(parsed.expression);
        failed.error = parsed.error;
        failed.errorPosition = parsed.errorPosition;
        failed.errorLength = parsed.errorLength;
        return failed;
    }
    RandomSource& source = randomSource();
    source.reseed();
    return rollParsed(std::move(parsed.expression), [&source](int count) { return uniformDraw(source, count); });
}

Roll roll(const Expression& expression, const Draw& draw)
{
    return rollParsed(Expression(expression), draw);
}
} // namespace Notation
