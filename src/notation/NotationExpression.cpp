// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation/NotationExpression.h"

#include "notation/NotationFaces.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Notation {
namespace {
// Wide enough for any product of two checked values (each within ±10^15, so below 2^50).
__extension__ typedef __int128 Wide;

// Takes the digits from the right by remainder. The remainder of a negative value is zero or
// negative in C++, so each digit is negated instead of the whole value: -120 gives 0, 2, 1 and
// reads "-120". The loop runs at least once, so 0 becomes "0" and not an empty text.
QString number(Wide value)
{
    const bool negative = value < 0;
    QString digits;
    do {
        const int digit = static_cast<int>(value % 10);
        digits.prepend(QLatin1Char(static_cast<char>('0' + (negative ? -digit : digit))));
        value /= 10;
    } while (value != 0);
    return negative ? QLatin1Char('-') + digits : digits;
}

// C++ division cuts towards zero, so the quotient goes down by one when there is a remainder and
// the signs differ: -7 / 2 gives -3 and becomes -4, while -8 / 2 stays -4. The divisor must not be
// 0; checkNodes refuses such a division before it calls this.
Wide floorDivide(Wide a, Wide b)
{
    Wide q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// An inclusive range. It is held in Wide so that a bound can be computed in full first and
// compared with kMaxMagnitude afterwards, without overflowing.
struct Span
{
    Wide minimum = 0;
    Wide maximum = 0;
};

// The smallest and largest score one die showing a face of `faces` can add:
// its face, or +1 for a success and -1 for a failure.
Span scoreSpan(const DiceTerm& term, const FaceSet& faces)
{
    if (!term.counts())
        return {faces.first(), faces.last()};
    const qint64 first = faces.first();
    const qint64 last = faces.last();
    const FaceSet successes = term.countsSuccesses ? FaceSet::matching(term.success, first, last) : FaceSet();
    const FaceSet failures = term.countsFailures ? FaceSet::matching(term.failure, first, last) : FaceSet();
    // A face that matches both conditions scores 0, so it is taken out of both sets. Intersecting
    // with `faces` leaves out numbers between the first and the last that the die cannot show.
    const FaceSet plus = faces.intersected(successes.without(failures));
    const FaceSet minus = faces.intersected(failures.without(successes));
    // Any face left after taking out the +1 and the -1 faces scores 0. For a d6 with >=5 and f1, 5
    // and 6 add 1, 1 takes 1 away and 2 to 4 are left, so the span is -1 to 1. With >=1 alone
    // nothing is left and both ends are 1.
    const bool zero = !faces.without(successes.without(failures).united(failures.without(successes))).empty();
    // `faces` is never empty, so one of the three is present.
    return {!minus.empty() ? -1 : (zero ? 0 : 1), !plus.empty() ? 1 : (zero ? 0 : -1)};
}

// Scores of a chain of dice: up to kMaxExplosions exploding dice, then one
// that stops (or, at the cap, any possible face).
Span chainSpan(const Span& exploding, const Span& stopping, const Span& any)
{
    // The sum changes linearly with the number of exploding dice, so its extremes lie at no
    // explosion, at one below the cap, or at the cap, where the last die may show any face. For a
    // d6 exploding on 6 the maximum is cap * 6 + 6 and the minimum 1. Scores of -1 can make the
    // longest chain the minimum, so both ends compare all three cases.
    const Wide cap = kMaxExplosions;
    return {std::min({stopping.minimum, (cap - 1) * exploding.minimum + stopping.minimum,
                      cap * exploding.minimum + any.minimum}),
            std::max({stopping.maximum, (cap - 1) * exploding.maximum + stopping.maximum,
                      cap * exploding.maximum + any.maximum})};
}

// With n = 0, as when every die is dropped, the span is 0 to 0.
Span times(const Span& span, Wide n)
{
    return {std::min(span.minimum * n, span.maximum * n), std::max(span.minimum * n, span.maximum * n)};
}

// Dice whose values count: all, the kept ones, or all but the dropped ones.
int countedDice(const DiceTerm& term)
{
    switch (term.selection) {
    case Selection::All:
        return term.count;
    case Selection::KeepHighest:
    case Selection::KeepLowest:
        return term.selected;
    case Selection::DropHighest:
    case Selection::DropLowest:
        // Not negative for a checked term, because checkTerm refuses to drop more dice than are
        // rolled. Dropping all of them gives 0.
        return term.count - term.selected;
    }
    return term.count;
}

// Expects a term that passed checkTerm: there is then a possible face, and a stopping face if the
// term explodes. The cases differ in what counts as one die: a compound chain is one die with a
// summed value, while separate explosions add dice of their own.
Span termSpan(const DiceTerm& term, const TermFaces& faces)
{
    // An explosion condition that matches no possible face, as in d6!7, leaves the exploding set
    // empty; the term is then bounded like one without explosions and no end of an empty set is
    // asked for.
    const bool explodes = term.explosion != Explosion::None && !faces.exploding.empty();
    if (!explodes)
        return times(scoreSpan(term, faces.possible), countedDice(term));
    if (term.explosion == Explosion::Compound) {
        // A compound chain is summed first and scored afterwards, so this span is of face values,
        // not of successes.
        const Span total =
            chainSpan({faces.exploding.first(), faces.exploding.last()},
                      {faces.stopping.first(), faces.stopping.last()}, {faces.possible.first(), faces.possible.last()});
        // The range also holds totals that no chain reaches, so the result is a bound. With d6!!=6
        // a 6 always explodes and the total is never 6, yet the span is 0 to 1.
        const Span die = term.counts() ? scoreSpan(term, FaceSet::range(static_cast<qint64>(total.minimum),
                                                                        static_cast<qint64>(total.maximum)))
                                       : total;
        return times(die, countedDice(term));
    }
    const Span any = scoreSpan(term, faces.possible);
    switch (term.selection) {
    case Selection::All:
        // Each of the term's dice starts its own chain and everything in the chain counts, so the
        // span of one chain is multiplied by the number of dice.
        return times(chainSpan(scoreSpan(term, faces.exploding), scoreSpan(term, faces.stopping), any), term.count);
    case Selection::KeepHighest:
    case Selection::KeepLowest:
        // The number of kept dice is fixed however many explosions add to the pool, so the chain
        // length does not matter here.
        return times(any, term.selected);
    case Selection::DropHighest:
    case Selection::DropLowest: {
        // Between N - m and 101 N - m dice stay: a bound, not always reached.
        const Wide fewest = term.count - term.selected;
        // For 4d6!dl1 at least 3 dice stay, and at most 4 * (kMaxExplosions + 1) - 1. Both ends
        // are tried below because negative scores put the minimum at the larger number of dice.
        const Wide most = static_cast<Wide>(term.count) * (kMaxExplosions + 1) - term.selected;
        const Span a = times(any, fewest);
        const Span b = times(any, most);
        return {std::min(a.minimum, b.minimum), std::max(a.maximum, b.maximum)};
    }
    }
    return {};
}

// A recursive descent parser in which each level of precedence calls the next tighter one. Nodes
// and terms are stored in vectors and refer to each other by index. After an error the parse
// methods return an index that means nothing, so callers test failed() before they use it.
class Parser
{
public:
    explicit Parser(const QString& text) : m_text(text)
    {
        // One entry is kept for each UTF-16 unit, so m_pos indexes m_chars and m_text alike. The
        // \x01 matches no token, so a character outside ASCII ends up in an error, which quotes
        // the original from m_text.
        m_chars.reserve(static_cast<std::size_t>(text.size()));
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            m_chars.push_back(u < 0x80 ? static_cast<char>(u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u) : '\x01');
        }
    }

    // Can be called once only: on success it moves m_expression out of the parser.
    Parsed run();

private:
    // Gives '\0' past the end, which is no digit, blank or token. Loops and lookahead therefore
    // stop there without a bounds test of their own.
    char at(int i) const { return i < static_cast<int>(m_chars.size()) ? m_chars[static_cast<std::size_t>(i)] : '\0'; }
    char peek(int ahead = 0) const { return at(m_pos + ahead); }
    bool atEnd() const { return m_pos >= static_cast<int>(m_chars.size()); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void skipBlanks()
    {
        while (isBlank(peek()))
            ++m_pos;
    }
    bool failed() const { return !m_error.isEmpty(); }

    void fail(const QString& subject, const QString& what, int position, int length)
    {
        // The first error stays. Outer methods may report another one while the parse unwinds, and
        // that must not replace the cause.
        if (failed())
            return;
        m_error = subject.isEmpty() ? what : subject + QStringLiteral(": ") + what;
        // The message is one line of plain text whatever was typed: a control
        // character (a line break pasted in, say) is shown by its code.
        QString shown;
        for (const QChar c : std::as_const(m_error))
            shown += c.category() == QChar::Other_Control
                         ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                         : QString(c);
        m_error = shown;
        m_errorPosition = position;
        m_errorLength = length;
    }
    // An error about the text as a whole, at the reading position.
    void failHere(const QString& what);
    void unexpected();
    QString slice(int position, int length) const { return m_text.mid(position, length); }
    QString whereHere() const
    {
        // The message counts characters from 1, while m_errorPosition counts from 0.
        return atEnd() ? QStringLiteral("at the end") : QStringLiteral("at character %1").arg(m_pos + 1);
    }

    qint64 readNumber();
    bool readCondition(Condition& condition, bool bareMeansEqual);
    // Looks past blanks without moving m_pos. A comparison or number after "!" belongs to the
    // explosion, so 4d6!>=5 explodes on 5 and 6 and counts no successes.
    bool startsCondition() const
    {
        int i = m_pos;
        while (isBlank(at(i)))
            ++i;
        const char c = at(i);
        return c == '<' || c == '>' || c == '=' || isDigit(c);
    }

    // Returns an index and not a reference, because a later push_back may move all nodes. Adding a
    // node only after its children gives the order that checkNodes relies on.
    int add(Node node)
    {
        m_expression.nodes.push_back(node);
        return static_cast<int>(m_expression.nodes.size()) - 1;
    }
    int binary(Node::Kind kind, int left, int right)
    {
        const Node& a = m_expression.nodes[static_cast<std::size_t>(left)];
        const Node& b = m_expression.nodes[static_cast<std::size_t>(right)];
        Node node;
        node.kind = kind;
        node.left = left;
        node.right = right;
        // Spans from the start of the left operand to the end of the right one: in "2 + 3" the
        // right one is at 4 with length 1, so the node gets position 0 and length 5. The
        // references must not be used after add(), which may move the nodes.
        node.position = a.position;
        node.length = b.position + b.length - a.position;
        return add(node);
    }

    int parseSum();
    int parseProduct();
    int parseUnary();
    int parsePrimary();
    int parseDice(int start, qint64 count);
    void parseModifiers(DiceTerm& term, QString& twice, int& end);
    void checkTerm(const DiceTerm& term);
    void checkNodes();

    // A reference, so the text passed in must outlive the parser.
    const QString& m_text;
    std::vector<char> m_chars; // lower-case ASCII; \x01 for any other character
    int m_pos = 0;
    Expression m_expression;
    QString m_error;
    int m_errorPosition = 0;
    int m_errorLength = 0;
};

void Parser::failHere(const QString& what)
{
    fail(m_expression.text, what + QLatin1Char(' ') + whereHere(), m_pos, atEnd() ? 0 : 1);
}

void Parser::unexpected()
{
    if (atEnd()) {
        failHere(QStringLiteral("a number, a die or \"(\" is missing"));
        return;
    }
    // A character outside the Basic Multilingual Plane is shown whole.
    const int length = m_text.at(m_pos).isHighSurrogate() && m_pos + 1 < m_text.size() ? 2 : 1;
    const QString shown = peek() == ')' ? QStringLiteral("\")\" closes no \"(\"")
                                        : QStringLiteral("unexpected \"%1\"").arg(slice(m_pos, length));
    fail(m_expression.text, shown + QStringLiteral(" at character %1").arg(m_pos + 1), m_pos, length);
}

qint64 Parser::readNumber()
{
    const int start = m_pos;
    qint64 value = 0;
    bool tooLarge = false;
    while (isDigit(peek())) {
        // Adding up stops once the limit is passed, so a very long row of digits cannot overflow.
        // The remaining digits are still consumed, and the error then covers the whole number.
        if (!tooLarge) {
            value = value * 10 + (peek() - '0');
            tooLarge = value > kMaxMagnitude;
        }
        ++m_pos;
    }
    if (tooLarge) {
        fail(slice(start, m_pos - start), QStringLiteral("a number above %1").arg(kMaxMagnitude), start, m_pos - start);
        return kMaxMagnitude;
    }
    return value;
}

// With `bareMeansEqual` a number alone stands for "=", so r1 reads like r=1. Values have no sign:
// r-1 fails because a digit must follow.
bool Parser::readCondition(Condition& condition, bool bareMeansEqual)
{
    skipBlanks();
    const char c = peek();
    if (c == '>' || c == '<') {
        ++m_pos;
        // The "=" must follow directly. In "> =5" the blank ends the operator, and the "=" is then
        // reported as a missing number.
        const bool orEqual = peek() == '=';
        if (orEqual)
            ++m_pos;
        condition.compare = c == '>' ? (orEqual ? Compare::GreaterOrEqual : Compare::Greater)
                                     : (orEqual ? Compare::LessOrEqual : Compare::Less);
    } else if (c == '=') {
        ++m_pos;
        condition.compare = Compare::Equal;
    } else if (bareMeansEqual && isDigit(c)) {
        // Nothing is consumed here; the digit is the start of the value read below.
        condition.compare = Compare::Equal;
    } else {
        failHere(bareMeansEqual ? QStringLiteral("a number is missing") : QStringLiteral("a comparison is missing"));
        return false;
    }
    skipBlanks();
    if (!isDigit(peek())) {
        failHere(QStringLiteral("a number is missing"));
        return false;
    }
    condition.value = readNumber();
    return !failed();
}

Parsed Parser::run()
{
    // Only the stored text is trimmed. Reading goes on in m_text, so that error positions fit what
    // the caller passed in, leading blanks included.
    m_expression.text = m_text.trimmed();
    if (m_expression.text.isEmpty()) {
        fail({}, QStringLiteral("the expression is empty"), 0, 0);
    } else if (m_expression.text.size() > kMaxLength) {
        fail({},
             QStringLiteral("the expression has %1 characters, at most %2 are read")
                 .arg(m_expression.text.size())
                 .arg(kMaxLength),
             0, static_cast<int>(m_text.size()));
    }
    if (!failed()) {
        skipBlanks();
        // "6x 4d6kh3", "6#4d6kh3": a number, then x or #.
        const int start = m_pos;
        if (isDigit(peek())) {
            const qint64 repeats = readNumber();
            skipBlanks();
            if (!failed() && (peek() == 'x' || peek() == '#')) {
                ++m_pos;
                m_expression.repeated = true;
                const int length = m_pos - start;
                if (repeats < 1 || repeats > kMaxRepeats) {
                    fail(slice(start, length),
                         repeats < 1 ? QStringLiteral("repeats at least once")
                                     : QStringLiteral("repeats %1 times, at most %2").arg(repeats).arg(kMaxRepeats),
                         start, length);
                }
                // The clamp keeps the cast within int. A number outside the limits has already
                // failed above, so the clamped value is not returned.
                m_expression.repeats = static_cast<int>(std::min<qint64>(repeats, kMaxRepeats));
            } else if (!failed()) {
                // The number was no repeat count but the start of the expression: in "4d6+1" the 4
                // is read again as the number of dice.
                m_pos = start;
            }
        }
    }
    if (!failed()) {
        m_expression.root = parseSum();
        skipBlanks();
        // A complete sum has been read, so anything still left, such as the last ")" in "2d6)", is
        // an error.
        if (!failed() && !atEnd())
            unexpected();
    }
    if (!failed())
        checkNodes();
    if (!failed()) {
        // parseDice limits one term; this limits all terms together, multiplied by the repeats.
        const int dice = diceRolled(m_expression);
        if (dice > kMaxDice) {
            fail(m_expression.text, QStringLiteral("rolls %1 dice, at most %2").arg(dice).arg(kMaxDice), 0,
                 static_cast<int>(m_text.size()));
        }
    }

    Parsed parsed;
    if (failed()) {
        parsed.error = m_error;
        parsed.errorPosition = m_errorPosition;
        parsed.errorLength = m_errorLength;
        // After an error only the trimmed text is handed over, not the half-built nodes and terms.
        parsed.expression.text = m_expression.text;
        return parsed;
    }
    // checkNodes has filled in the range of the root. It is copied before the move below, which
    // would leave `root` referring to nodes that have gone.
    const Node& root = m_expression.nodes[static_cast<std::size_t>(m_expression.root)];
    m_expression.minimum = root.minimum;
    m_expression.maximum = root.maximum;
    parsed.expression = std::move(m_expression);
    return parsed;
}

// Builds from the left, so 10-3-2 becomes (10-3)-2 = 5.
int Parser::parseSum()
{
    int left = parseProduct();
    while (!failed()) {
        skipBlanks();
        const char c = peek();
        if (c != '+' && c != '-')
            break;
        ++m_pos;
        const int right = parseProduct();
        if (failed())
            break;
        left = binary(c == '+' ? Node::Kind::Add : Node::Kind::Subtract, left, right);
    }
    return left;
}

// Also builds from the left, which matters because division rounds down: 7/2*2 is 3*2 = 6.
int Parser::parseProduct()
{
    int left = parseUnary();
    while (!failed()) {
        skipBlanks();
        const char c = peek();
        if (c != '*' && c != '/')
            break;
        ++m_pos;
        const int right = parseUnary();
        if (failed())
            break;
        left = binary(c == '*' ? Node::Kind::Multiply : Node::Kind::Divide, left, right);
    }
    return left;
}

// The sign binds tighter than * and /, so -7/2 is (-7)/2, which rounds down to -4, and not -(7/2),
// which is -3. The method calls itself, so --3 is read too.
int Parser::parseUnary()
{
    skipBlanks();
    if (peek() != '-')
        return parsePrimary();
    const int start = m_pos++;
    const int operand = parseUnary();
    if (failed())
        return -1;
    const Node& inner = m_expression.nodes[static_cast<std::size_t>(operand)];
    Node node;
    node.kind = Node::Kind::Negate;
    node.left = operand;
    node.position = start;
    node.length = inner.position + inner.length - start;
    return add(node);
}

int Parser::parsePrimary()
{
    skipBlanks();
    const int start = m_pos;
    const char c = peek();
    if (c == '(') {
        ++m_pos;
        // Each level of parentheses takes a character: the length limit bounds the depth.
        const int inner = parseSum();
        if (failed())
            return -1;
        skipBlanks();
        if (peek() != ')') {
            if (atEnd())
                failHere(QStringLiteral("\")\" is missing"));
            else
                unexpected();
            return -1;
        }
        ++m_pos;
        Node& node = m_expression.nodes[static_cast<std::size_t>(inner)];
        // Parentheses get no node of their own. The inner node is widened to cover them, so an
        // error about it quotes them as well; nodeText later works out from the tree where they
        // are needed.
        node.position = start;
        node.length = m_pos - start;
        return inner;
    }
    if (isDigit(c)) {
        const qint64 value = readNumber();
        if (failed())
            return -1;
        // The letter must follow the number directly. In "4 d6" the 4 is a plain number and the d
        // is then unexpected. A w reads like a d.
        if (peek() == 'd' || peek() == 'w')
            return parseDice(start, value);
        Node node;
        node.kind = Node::Kind::Number;
        node.number = value;
        node.minimum = value;
        node.maximum = value;
        node.position = start;
        node.length = m_pos - start;
        return add(node);
    }
    if (c == 'd' || c == 'w')
        return parseDice(start, 1);
    unexpected();
    return -1;
}

int Parser::parseDice(int start, qint64 count)
{
    ++m_pos; // d or w
    qint64 sides = 0;
    if (peek() == '%') {
        ++m_pos;
        sides = 100;
    } else if (isDigit(peek())) {
        sides = readNumber();
        if (failed())
            return -1;
    } else {
        failHere(QStringLiteral("the number of sides is missing"));
        return -1;
    }
    DiceTerm term;
    // Clamped to one above the limit, so the value fits an int and is still too large. The refusal
    // waits until the modifiers are read, so that the message can quote the whole term with the
    // number as typed.
    term.count = static_cast<int>(std::min<qint64>(count, kMaxCount + 1));
    term.sides = static_cast<int>(std::min<qint64>(sides, kMaxSides + 1));
    term.position = start;
    int end = m_pos;
    QString twice;
    parseModifiers(term, twice, end);
    if (failed())
        return -1;
    // parseModifiers skips blanks before it finds that no modifier follows. Going back to `end`
    // keeps those blanks out of the term's text and length.
    m_pos = end;
    term.text = slice(start, end - start);
    if (count > kMaxCount) {
        fail(term.text, QStringLiteral("rolls %1 dice, at most %2").arg(count).arg(kMaxCount), start, end - start);
        return -1;
    }
    if (sides > kMaxSides) {
        fail(term.text, QStringLiteral("a die has at most %1 sides").arg(kMaxSides), start, end - start);
        return -1;
    }
    if (!twice.isEmpty()) {
        fail(term.text, twice, start, end - start);
        return -1;
    }
    checkTerm(term);
    if (failed())
        return -1;
    // The term goes into its own vector and the node keeps only its index there.
    m_expression.terms.push_back(std::move(term));
    Node node;
    node.kind = Node::Kind::Dice;
    node.term = static_cast<int>(m_expression.terms.size()) - 1;
    node.position = start;
    node.length = end - start;
    return add(node);
}

// Reads modifiers in any order until a character starts none. `end` moves on only after a complete
// modifier. A clash goes into `twice` and does not fail at once, because the term's full text is
// not known yet.
void Parser::parseModifiers(DiceTerm& term, QString& twice, int& end)
{
    bool selected = false;
    while (!failed()) {
        skipBlanks();
        const char c = peek();
        // A d starts a modifier only before h or l, as in 4d6dl1. A k without either letter keeps
        // the highest.
        if (c == 'k' || (c == 'd' && (peek(1) == 'h' || peek(1) == 'l'))) {
            const char which = peek(1);
            m_pos += which == 'h' || which == 'l' ? 2 : 1;
            if (selected && twice.isEmpty())
                twice = QStringLiteral("keeps or drops twice");
            selected = true;
            if (c == 'k')
                term.selection = which == 'l' ? Selection::KeepLowest : Selection::KeepHighest;
            else
                term.selection = which == 'l' ? Selection::DropLowest : Selection::DropHighest;
            const int before = m_pos;
            skipBlanks();
            if (isDigit(peek())) {
                term.selected = static_cast<int>(std::min<qint64>(readNumber(), kMaxCount + 1));
            } else {
                // Without a number one die is selected and the blanks are given back: 2d20kh + 5
                // keeps one die. In "2d20kh 5" the 5 is the number of dice to keep.
                m_pos = before;
                term.selected = 1;
            }
        } else if (c == '!') {
            ++m_pos;
            const bool compound = peek() == '!';
            if (compound)
                ++m_pos;
            if (term.explosion != Explosion::None && twice.isEmpty())
                twice = QStringLiteral("explodes twice");
            term.explosion = compound ? Explosion::Compound : Explosion::Separate;
            if (startsCondition()) {
                if (!readCondition(term.explodeOn, true))
                    return;
            } else {
                // A bare "!" explodes on the highest face.
                term.explodeOn = {Compare::Equal, term.sides};
            }
        } else if (c == 'r') {
            ++m_pos;
            const bool once = peek() == 'o';
            if (once)
                ++m_pos;
            const Reroll kind = once ? Reroll::Once : Reroll::WhileMatching;
            // Several rerolls of the same kind add up, as in r1r2; only r together with ro is
            // refused.
            if (term.reroll != Reroll::None && term.reroll != kind && twice.isEmpty())
                twice = QStringLiteral("mixes r and ro");
            term.reroll = kind;
            Condition condition;
            if (!readCondition(condition, true))
                return;
            term.rerollOn.push_back(condition);
        } else if (c == 'f') {
            ++m_pos;
            if (term.countsFailures && twice.isEmpty())
                twice = QStringLiteral("counts failures twice");
            term.countsFailures = true;
            if (!readCondition(term.failure, true))
                return;
        } else if (c == '>' || c == '<' || c == '=') {
            if (term.countsSuccesses && twice.isEmpty())
                twice = QStringLiteral("counts successes twice");
            term.countsSuccesses = true;
            if (!readCondition(term.success, false))
                return;
        } else {
            return;
        }
        end = m_pos;
    }
}

// The order matters: the number of sides and dice is checked before termFaces works on them, and
// the later checks give termSpan sets with faces in them.
void Parser::checkTerm(const DiceTerm& term)
{
    const auto failTerm = [&](const QString& what) {
        fail(term.text, what, term.position, static_cast<int>(term.text.size()));
    };
    if (term.sides < 1)
        return failTerm(QStringLiteral("a die needs at least one side"));
    if (term.count < 1)
        return failTerm(QStringLiteral("rolls no dice"));
    const TermFaces faces = termFaces(term);
    // This holds for ro as well, so d6ro>=1 is refused although it would reroll only once.
    if (term.reroll != Reroll::None && faces.rerolled == faces.all)
        return failTerm(QStringLiteral("rerolls every face"));
    // At least one face must end a chain; termSpan takes the first and last stopping face.
    if (term.explosion != Explosion::None && faces.stopping.empty())
        return failTerm(QStringLiteral("explodes on every face"));
    // Equal numbers are allowed: 4d6dh4 drops everything and gives 0.
    if (term.selected > term.count) {
        const bool keeps = term.selection == Selection::KeepHighest || term.selection == Selection::KeepLowest;
        return failTerm(QStringLiteral("%1 %2 of %3 dice")
                            .arg(keeps ? QStringLiteral("keeps") : QStringLiteral("drops"))
                            .arg(term.selected)
                            .arg(term.count));
    }
}

// Works out the smallest and largest value of each node from those of its children and stops at
// the first error. Intermediate results must keep to the limit too, even if a later step would
// bring the value back within it.
void Parser::checkNodes()
{
    // Children come before their parents, left before right: one pass in order.
    for (Node& node : m_expression.nodes) {
        Span span;
        switch (node.kind) {
        case Node::Kind::Number:
            span = {node.number, node.number};
            break;
        case Node::Kind::Dice: {
            const DiceTerm& term = m_expression.terms[static_cast<std::size_t>(node.term)];
            span = termSpan(term, termFaces(term));
            break;
        }
        case Node::Kind::Negate: {
            const Node& a = m_expression.nodes[static_cast<std::size_t>(node.left)];
            // Negation swaps the ends: 1 to 6 becomes -6 to -1.
            span = {-static_cast<Wide>(a.maximum), -static_cast<Wide>(a.minimum)};
            break;
        }
        case Node::Kind::Add:
        case Node::Kind::Subtract:
        case Node::Kind::Multiply:
        case Node::Kind::Divide: {
            const Node& a = m_expression.nodes[static_cast<std::size_t>(node.left)];
            const Node& b = m_expression.nodes[static_cast<std::size_t>(node.right)];
            const Wide a0 = a.minimum, a1 = a.maximum, b0 = b.minimum, b1 = b.maximum;
            if (node.kind == Node::Kind::Add) {
                span = {a0 + b0, a1 + b1};
            } else if (node.kind == Node::Kind::Subtract) {
                // The smallest difference takes the largest right side: 2d6-1d4 runs from 2 - 4 =
                // -2 to 12 - 1 = 11.
                span = {a0 - b1, a1 - b0};
            } else {
                // The range decides, not the values that really occur. 2*1d2-3 gives only -1 or 1,
                // but its range includes 0, so dividing by it is refused.
                if (node.kind == Node::Kind::Divide && b0 <= 0 && b1 >= 0) {
                    const QString subject = slice(node.position, node.length);
                    fail(subject,
                         b0 == 0 && b1 == 0 ? QStringLiteral("divides by zero")
                                            : QStringLiteral("the divisor can be 0"),
                         node.position, node.length);
                    return;
                }
                // The extremes of a product or of a quotient rounded down lie at the corners.
                std::array<Wide, 4> corners{};
                // All four corners are needed because signs can turn the order round: -7 to 5
                // divided by 2 to 3 gives -4, -3, 2 and 1, so the range is -4 to 2.
                if (node.kind == Node::Kind::Multiply)
                    corners = {a0 * b0, a0 * b1, a1 * b0, a1 * b1};
                else
                    corners = {floorDivide(a0, b0), floorDivide(a0, b1), floorDivide(a1, b0), floorDivide(a1, b1)};
                span = {*std::min_element(corners.begin(), corners.end()),
                        *std::max_element(corners.begin(), corners.end())};
            }
            break;
        }
        }
        if (span.minimum < -kMaxMagnitude || span.maximum > kMaxMagnitude) {
            const Wide beyond = span.maximum > kMaxMagnitude ? span.maximum : span.minimum;
            fail(slice(node.position, node.length),
                 QStringLiteral("can reach %1, beyond the limit of %2%3")
                     .arg(number(beyond), QChar(0x00B1), QString::number(kMaxMagnitude)),
                 node.position, node.length);
            return;
        }
        // The limit check above makes both casts lossless and keeps the inputs of the parent nodes
        // within the limit.
        node.minimum = static_cast<qint64>(span.minimum);
        node.maximum = static_cast<qint64>(span.maximum);
    }
}

QString conditionText(const Condition& condition, bool bareEqual)
{
    // Indexed by the value of Compare, so the order here must follow the order of its enumerators.
    static const std::array<const char*, 5> operators{"=", ">", ">=", "<", "<="};
    const QString op = condition.compare == Compare::Equal && bareEqual
                           ? QString()
                           : QString::fromLatin1(operators[static_cast<std::size_t>(condition.compare)]);
    return op + QString::number(condition.value);
}

// Writes the modifiers in one fixed order, whatever order they were typed in, and always writes
// the count and the sides as numbers: d% becomes 1d100.
QString termText(const DiceTerm& term)
{
    QString text = QStringLiteral("%1d%2").arg(term.count).arg(term.sides);
    for (const Condition& condition : term.rerollOn)
        text +=
            (term.reroll == Reroll::Once ? QStringLiteral("ro") : QStringLiteral("r")) + conditionText(condition, true);
    if (term.explosion != Explosion::None) {
        text += term.explosion == Explosion::Compound ? QStringLiteral("!!") : QStringLiteral("!");
        // A success comparison right after a bare "!" would read as the explosion's.
        if (!(term.explodeOn.compare == Compare::Equal && term.explodeOn.value == term.sides) ||
            (term.countsSuccesses && term.selection == Selection::All))
            text += conditionText(term.explodeOn, true);
    }
    // Indexed by the value of Selection, so the order here must match that enumeration.
    static const std::array<const char*, 5> selections{"", "kh", "kl", "dh", "dl"};
    if (term.selection != Selection::All)
        text +=
            QString::fromLatin1(selections[static_cast<std::size_t>(term.selection)]) + QString::number(term.selected);
    // The "=" is written out here, because a bare number after the dice would not be read as a
    // success condition.
    if (term.countsSuccesses)
        text += conditionText(term.success, false);
    if (term.countsFailures)
        text += QStringLiteral("f") + conditionText(term.failure, true);
    return text;
}

// Writes the tree from the top down and adds parentheses only where reading the text again would
// otherwise group it differently.
QString nodeText(const Expression& expression, int index)
{
    const Node& node = expression.nodes[static_cast<std::size_t>(index)];
    const auto kindOf = [&](int child) { return expression.nodes[static_cast<std::size_t>(child)].kind; };
    const auto isSum = [](Node::Kind kind) { return kind == Node::Kind::Add || kind == Node::Kind::Subtract; };
    const auto isProduct = [](Node::Kind kind) { return kind == Node::Kind::Multiply || kind == Node::Kind::Divide; };
    const auto wrapped = [&](int child, bool parenthesise) {
        const QString text = nodeText(expression, child);
        return parenthesise ? QLatin1Char('(') + text + QLatin1Char(')') : text;
    };
    switch (node.kind) {
    case Node::Kind::Number:
        return QString::number(node.number);
    case Node::Kind::Dice:
        return termText(expression.terms[static_cast<std::size_t>(node.term)]);
    case Node::Kind::Negate:
        // -(7/2) needs its parentheses, since -7/2 would negate the 7 first. A number, a die or
        // another negation needs none.
        return QLatin1Char('-') + wrapped(node.left, isSum(kindOf(node.left)) || isProduct(kindOf(node.left)));
    case Node::Kind::Add:
    case Node::Kind::Subtract:
        // Operators of equal rank group from the left, so only a sum on the right is wrapped:
        // 1-(2-3) keeps its parentheses and (1-2)-3 loses them.
        return wrapped(node.left, false) + QLatin1Char(node.kind == Node::Kind::Add ? '+' : '-') +
               wrapped(node.right, isSum(kindOf(node.right)));
    case Node::Kind::Multiply:
    case Node::Kind::Divide:
        // A product on the right is wrapped as well: 6/(3*2) is 1, but 6/3*2 is 4.
        return wrapped(node.left, isSum(kindOf(node.left))) +
               QLatin1Char(node.kind == Node::Kind::Multiply ? '*' : '/') +
               wrapped(node.right, isSum(kindOf(node.right)) || isProduct(kindOf(node.right)));
    }
    return {};
}
} // namespace

Parsed parse(const QString& text)
{
    return Parser(text).run();
}

QString canonical(const Expression& expression, bool withRepeats)
{
    // A negative root means there is no tree to write.
    if (expression.root < 0)
        return {};
    const QString body = nodeText(expression, expression.root);
    // Both repeat signs come out as x, so 6#4d6kh3 becomes "6x 4d6kh3".
    return withRepeats && expression.repeated ? QStringLiteral("%1x %2").arg(expression.repeats).arg(body) : body;
}

// Counts the dice first thrown, dropped ones included, but none that rerolls or explosions add: 6x
// 4d6kh3 gives 24. The sum is held in 64 bits and clamped, so the result does not wrap round.
int diceRolled(const Expression& expression)
{
    qint64 dice = 0;
    for (const DiceTerm& term : expression.terms)
        dice += term.count;
    return static_cast<int>(std::min<qint64>(dice * expression.repeats, std::numeric_limits<int>::max()));
}
} // namespace Notation
