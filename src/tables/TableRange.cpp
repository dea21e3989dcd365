// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableRange.h"

#include "tables/TableExchange.h"

#include "notation/NotationExpression.h"

#include <limits>

namespace Tables {
namespace {
// Turns the range text of a table row into numbers and back, and works out which dice a set of
// rows calls for. readRange() trims the text and moves one position through it with small readers
// that step forward only over what they recognise, so anything left over is reported as an error.
// What "00" means depends on the highest value passed in, which impliedMaximum() can infer from
// the whole column beforehand. isFormulaCell() and guessFormula() leave the judgement of dice
// notation to Notation::parse(). No state is kept between calls.
constexpr char16_t kEnDash = u'\u2013';
constexpr char16_t kEmDash = u'\u2014';
constexpr char16_t kMinusSign = u'\u2212';
constexpr int kMaxDigits = 9; // every value fits an int

using Exchange::quoted;

// Only ASCII digits count, because readNumber() gets a digit's value by subtracting '0';
// QChar::isDigit() would also let in digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The en and em dash are left out, so "–3" is no number, while a hyphen or U+2212 is a sign or a
// separator depending on where it stands.
bool isSign(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(kMinusSign);
}

bool isDash(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(kEnDash) || c == QChar(kEmDash) || c == QChar(kMinusSign);
}

void skipBlanks(const QString& s, qsizetype& pos)
{
    while (pos < s.size() && s.at(pos).isSpace())
        ++pos;
}

// A whole number at `pos`: its value, and its digits for the "00" mark.
struct Number
{
    bool ok = false;
    bool tooLarge = false;
    qint64 value = 0;
    QString digits;
    bool negative = false;
};

// Leaves `pos` alone when no digit is found, even after a sign. A number that is too long still
// has ok set and `pos` moved past it, but its value stays 0, so tooLarge must be looked at before
// the value is used.
Number readNumber(const QString& s, qsizetype& pos)
{
    Number number;
    qsizetype at = pos;
    if (at < s.size() && isSign(s.at(at))) {
        number.negative = true;
        ++at;
        skipBlanks(s, at);
    }
    const qsizetype start = at;
    while (at < s.size() && isDigit(s.at(at)))
        ++at;
    if (at == start)
        return number;
    number.digits = s.mid(start, at - start);
    pos = at;
    number.ok = true;
    // Leading zeros ("01") count for nothing.
    qsizetype first = 0;
    // Stops before the last digit, so "00" keeps one zero, and "0000000012" counts as two digits,
    // well within the limit.
    while (first < number.digits.size() - 1 && number.digits.at(first) == QLatin1Char('0'))
        ++first;
    if (number.digits.size() - first > kMaxDigits) {
        number.tooLarge = true;
        return number;
    }
    for (qsizetype k = first; k < number.digits.size(); ++k)
        number.value = number.value * 10 + (number.digits.at(k).unicode() - u'0');
    if (number.negative)
        number.value = -number.value;
    return number;
}

// "00" for 100 on a d100, "000" for 1000 on a d1000.
qint64 valueOf(const Number& number, qint64 formulaMaximum)
{
    // More zeros than any formula's maximum has digits: no shorthand.
    if (number.negative || number.digits.size() < 2 || number.digits.size() > 18 || number.value != 0)
        return number.value;
    // Ten to the number of zeros: "00" gives 100, which replaces the 0 only when the formula's
    // maximum is 100. The cap of 18 digits above keeps the product within a qint64.
    qint64 power = 1;
    for (qsizetype k = 0; k < number.digits.size(); ++k)
        power *= 10;
    return power == formulaMaximum ? formulaMaximum : number.value;
}

// A separator between two numbers at `pos`: a dash or "to".
bool readSeparator(const QString& s, qsizetype& pos)
{
    if (pos < s.size() && isDash(s.at(pos))) {
        ++pos;
        return true;
    }
    // The letter check refuses "1 tons" but lets "1to2" through, as a digit may follow directly.
    if (pos + 1 < s.size() && s.at(pos).toLower() == QLatin1Char('t') && s.at(pos + 1).toLower() == QLatin1Char('o') &&
        (pos + 2 == s.size() || !s.at(pos + 2).isLetter())) {
        pos += 2;
        return true;
    }
    return false;
}
} // namespace

RangeRead readRange(const QString& text, qint64 formulaMaximum)
{
    RangeRead read;
    const QString s = text.trimmed();
    const auto notARange = [&s] { return QStringLiteral("%1 is not a range").arg(quoted(s)); };
    qsizetype pos = 0;
    const Number low = readNumber(s, pos);
    if (!low.ok) {
        read.error = s.isEmpty() ? QStringLiteral("the range is empty") : notARange();
        return read;
    }
    Number high = low;
    bool open = false;
    skipBlanks(s, pos);
    if (pos < s.size()) {
        // The plus counts only as the last character: "19+" is open, while "19+2" goes on to the
        // separator check and is refused.
        if (s.at(pos) == QLatin1Char('+') && pos + 1 == s.size()) {
            open = true;
            ++pos;
        } else {
            if (!readSeparator(s, pos)) {
                read.error = notARange();
                return read;
            }
            skipBlanks(s, pos);
            high = readNumber(s, pos);
            skipBlanks(s, pos);
            if (!high.ok || pos != s.size()) {
                read.error = notARange();
                return read;
            }
        }
    }
    if (low.tooLarge || high.tooLarge) {
        read.error = QStringLiteral("%1 holds too large a number").arg(quoted(s));
        return read;
    }
    // With a maximum of 100, "91–00" becomes 91 to 100; with no maximum its end stays 0 and the
    // check for a range ending below its start refuses it.
    const qint64 first = valueOf(low, formulaMaximum);
    qint64 last = valueOf(high, formulaMaximum);
    if (open) {
        if (formulaMaximum <= 0) {
            read.error = QStringLiteral("%1 runs to the formula's highest value, which is not known").arg(quoted(s));
            return read;
        }
        if (formulaMaximum < first) {
            read.error =
                QStringLiteral("%1 starts above the formula's highest value, %2").arg(quoted(s)).arg(formulaMaximum);
            return read;
        }
        // The maximum is a qint64 but a row's end is an int, so an open range stops at the largest
        // int.
        last = std::min<qint64>(formulaMaximum, std::numeric_limits<int>::max());
    }
    if (last < first) {
        read.error = QStringLiteral("%1 ends below its start").arg(quoted(s));
        return read;
    }
    read.ok = true;
    read.low = int(first);
    read.high = int(last);
    return read;
}

QString rangeText(int low, int high)
{
    if (low == high)
        return QString::number(low);
    return QString::number(low) + QChar(kEnDash) + QString::number(high);
}

// Cells that begin with no number are passed over, so a header in the column changes nothing. A
// range starting at "00" settles the answer as 0 at once, even if an earlier cell was marked.
qint64 impliedMaximum(const QStringList& firstCells)
{
    bool marked = false;
    for (const QString& cell : firstCells) {
        const QString s = cell.trimmed();
        qsizetype pos = 0;
        const Number low = readNumber(s, pos);
        if (!low.ok)
            continue;
        skipBlanks(s, pos);
        const bool lowIsMark = !low.negative && low.digits == QLatin1String("00");
        if (pos == s.size()) {
            marked = marked || lowIsMark;
            continue;
        }
        if (!readSeparator(s, pos))
            continue;
        if (lowIsMark)
            return 0; // "00–09": a table of 0 ... 99
        skipBlanks(s, pos);
        const Number high = readNumber(s, pos);
        marked = marked || (high.ok && !high.negative && high.digits == QLatin1String("00"));
    }
    return marked ? 100 : 0;
}

bool isFormulaCell(const QString& cell)
{
    const QString s = cell.trimmed();
    if (s.isEmpty() || s.size() > 40 || readRange(s).ok)
        return false;
    const Notation::Parsed parsed = Notation::parse(s);
    return parsed.ok() && !parsed.expression.repeated && !parsed.expression.terms.empty();
}

QString guessFormula(const QList<Row>& rows)
{
    if (rows.isEmpty())
        return {};
    qint64 low = rows.first().low;
    qint64 high = rows.first().high;
    // Takes the outermost values whatever the order of the rows; a row whose low is above its high
    // counts by the larger of the two.
    for (const Row& row : rows) {
        low = std::min<qint64>(low, row.low);
        high = std::max<qint64>(high, std::max(row.low, row.high));
    }
    if (high <= 0)
        return {};
    const auto reads = [](const QString& formula) { return Notation::parse(formula).ok(); };
    // Rows over 0 to 99 give "1d100-1", and 3 to 18 gives "3d6" since 18 / 3 is 6. For 2 to 5 the
    // division leaves a remainder, so the fallback "1d5" is used.
    QString guess;
    if (low == 0)
        guess = QStringLiteral("1d%1-1").arg(high + 1);
    else if (low >= 1 && high % low == 0 && high / low >= 2)
        guess = QStringLiteral("%1d%2").arg(low).arg(high / low);
    if (!guess.isEmpty() && reads(guess))
        return guess;
    guess = QStringLiteral("1d%1").arg(high);
    return reads(guess) ? guess : QString();
}
} // namespace Tables
