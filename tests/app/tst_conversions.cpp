// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Conversions.h"

#include "LocaleChild.h"

#include <QLocale>
#include <QTest>

#include <cmath>

// How a conversion ended: a value, or one of the two failures.
enum class Outcome {
    // The conversion returned without throwing.
    Value,
    TypeMismatch,
    Overflow,
};
// Lets QtTest store an Outcome in a data column. The macro has to stand at global scope, which is
// why the enum is outside the unnamed namespace.
Q_DECLARE_METATYPE(Outcome)

namespace {
// Runs the conversion and turns the way it ended into an Outcome that a row can state. The result
// of `convert` is dropped, so callers that need the number assign it to a captured variable inside
// the lambda. An exception of another type is not caught here and passes on to the caller.
template <class F> Outcome outcomeOf(F&& convert)
{
    try {
        convert();
        return Outcome::Value;
    } catch (const TypeMismatch&) {
        return Outcome::TypeMismatch;
    } catch (const Overflow&) {
        return Outcome::Overflow;
    }
}
} // namespace

// Checks the conversions with the C locale as Qt's default, except where localeSeparator picks
// another. The parse checks themselves are free functions shared with the German class below, so
// both locales are held to the same rules and differ only in their rows.
class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each row of each test. It undoes the default locale that
    // localeSeparator leaves behind, which would otherwise make later rows expect a comma.
    void init() { QLocale::setDefault(QLocale::c()); }

    void parseReal_data();
    void parseReal();
    void parseInteger_data();
    void parseInteger();
    void roundToInteger_data();
    void roundToInteger();
    void floor_data();
    void floor();
    void formatInteger_data();
    void formatInteger();
    void formatSingle_data();
    void formatSingle();
    void formatReal_data();
    void formatReal();
    void formattedTextReadsBack_data();
    void formattedTextReadsBack();
    void localeSeparator_data();
    void localeSeparator();
    void inGerman();
};

// Runs in a child process under LC_ALL=de_DE.UTF-8: Qt's default locale and the
// C library's both use a decimal comma there, as in the program started in German.
class TestConversionsInGerman : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots, and skips them if it fails.
    void initTestCase();
    void parseReal_data();
    void parseReal();
    void parseInteger_data();
    void parseInteger();
    void format_data();
    void format();
};

// Accepted text is an optional sign, ASCII digits and at most one decimal separator, with blanks
// or tabs only at the ends. Rows that expect a failure carry 0.0 just to fill the column; it is
// not compared.
void TestConversions::parseReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<double>("value");

    QTest::newRow("whole") << QStringLiteral("1") << Outcome::Value << 1.0;
    QTest::newRow("plus sign") << QStringLiteral("+3") << Outcome::Value << 3.0;
    QTest::newRow("minus sign") << QStringLiteral("-2") << Outcome::Value << -2.0;
    QTest::newRow("fraction") << QStringLiteral("0.5") << Outcome::Value << 0.5;
    QTest::newRow("two fraction digits") << QStringLiteral("2.75") << Outcome::Value << 2.75;
    QTest::newRow("leading separator") << QStringLiteral(".5") << Outcome::Value << 0.5;
    QTest::newRow("trailing separator") << QStringLiteral("5.") << Outcome::Value << 5.0;
    QTest::newRow("blanks around") << QStringLiteral(" 7 ") << Outcome::Value << 7.0;
    QTest::newRow("tabs and blanks") << QStringLiteral("\t -4.5  ") << Outcome::Value << -4.5;
    QTest::newRow("leading zeros") << QStringLiteral("007") << Outcome::Value << 7.0;
    // The same text overflows in ParseInteger, so the 16-bit limit must not be applied while
    // reading a real.
    QTest::newRow("beyond 16 bits is a real") << QStringLiteral("40000") << Outcome::Value << 40000.0;

    QTest::newRow("empty") << QString() << Outcome::TypeMismatch << 0.0;
    QTest::newRow("blanks only") << QStringLiteral("   ") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("digit then letter") << QStringLiteral("7a") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("letters") << QStringLiteral("abc") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("double minus") << QStringLiteral("--1") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("sign alone") << QStringLiteral("-") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("separator alone") << QStringLiteral(" . ") << Outcome::TypeMismatch << 0.0;
    // Exponents, hex, "inf" and "nan" are forms that common library parsers such as strtod accept.
    // Here they must be refused, so such a parser needs a check of the text before it.
    QTest::newRow("exponent") << QStringLiteral("1e5") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("blank inside") << QStringLiteral("1 2") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("blank after sign") << QStringLiteral("- 2") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("two separators") << QStringLiteral("1.2.3") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("thousands separator") << QStringLiteral("1,000") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("hex") << QStringLiteral("0x10") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("inf") << QStringLiteral("inf") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("nan") << QStringLiteral("nan") << Outcome::TypeMismatch << 0.0;
    // The NUL is added as a QChar because a literal passed as a C string would end there. A parser
    // working on C strings would stop at it and read 1.
    QTest::newRow("NUL character") << QString(QLatin1Char('1')) + QChar(0) + QLatin1Char('2') << Outcome::TypeMismatch
                                   << 0.0;
    // These count as digits in Unicode, so a test with QChar::isDigit would let them through.
    QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0661\u0662") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\uFF17") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("line break inside") << QStringLiteral("1\n2") << Outcome::TypeMismatch << 0.0;
    // The number is well formed but larger than a double can hold, about 1.8e308, so it is an
    // Overflow and not a TypeMismatch or infinity.
    QTest::newRow("400 digits") << QStringLiteral("9").repeated(400) << Outcome::Overflow << 0.0;
    // Length alone is no overflow. QCOMPARE allows doubles a relative difference of about 1e-12,
    // so sixteen digits are enough for the expected value.
    QTest::newRow("400 digits after the point")
        << QStringLiteral("0.") + QStringLiteral("1").repeated(400) << Outcome::Value << 0.1111111111111111;
    // The value is 1e-401, below the smallest double of about 4.9e-324. Underflow is accepted as
    // zero, unlike overflow.
    QTest::newRow("fraction too small for a real reads as zero")
        << QStringLiteral("0.") + QStringLiteral("0").repeated(400) + QStringLiteral("1") << Outcome::Value << 0.0;
}

namespace {
// The parse checks over a row of text, outcome and value; run in either locale.
void checkParseReal()
{
    // QFETCH looks columns up by name in the current row, so a table used with this check must
    // declare `text`, `outcome` and `value` with these types. A failed QCOMPARE returns only from
    // this helper, not from the slot that called it; code added after the call in a slot would
    // still run.
    QFETCH(QString, text);
    QFETCH(Outcome, outcome);
    QFETCH(double, value);

    double parsed = 0;
    QCOMPARE(outcomeOf([&] { parsed = ParseReal(text); }), outcome);
    if (outcome == Outcome::Value)
        QCOMPARE(parsed, value);
}

// Works as checkParseReal does, with `value` as an int. The result is widened to int before the
// comparison so that both sides have one type.
void checkParseInteger()
{
    QFETCH(QString, text);
    QFETCH(Outcome, outcome);
    QFETCH(int, value);

    Integer parsed = 0;
    QCOMPARE(outcomeOf([&] { parsed = ParseInteger(text); }), outcome);
    if (outcome == Outcome::Value)
        QCOMPARE(int(parsed), value);
}
} // namespace

void TestConversions::parseReal()
{
    checkParseReal();
}

// Text is rounded to the nearest whole number, ties going to the even one, and the range is
// checked after rounding. So 32767.4 becomes 32767 and fits, while 32767.5 lies between 32767 and
// 32768, goes to the even 32768 and overflows. At the other end -32768.5 goes to the even -32768
// and still fits.
void TestConversions::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("value");

    QTest::newRow("plain") << QStringLiteral("12") << Outcome::Value << 12;
    QTest::newRow("2.5 ties to even") << QStringLiteral("2.5") << Outcome::Value << 2;
    QTest::newRow("3.5 ties to even") << QStringLiteral("3.5") << Outcome::Value << 4;
    QTest::newRow("-2.5 ties to even") << QStringLiteral("-2.5") << Outcome::Value << -2;
    QTest::newRow("2.6 rounds up") << QStringLiteral("2.6") << Outcome::Value << 3;
    QTest::newRow("largest") << QStringLiteral("32767") << Outcome::Value << 32767;
    QTest::newRow("32767.4 rounds down") << QStringLiteral("32767.4") << Outcome::Value << 32767;
    QTest::newRow("smallest") << QStringLiteral("-32768") << Outcome::Value << -32768;
    QTest::newRow("-32768.5 ties to even") << QStringLiteral("-32768.5") << Outcome::Value << -32768;
    QTest::newRow("32767.5 rounds out of range") << QStringLiteral("32767.5") << Outcome::Overflow << 0;
    QTest::newRow("40000") << QStringLiteral("40000") << Outcome::Overflow << 0;
    QTest::newRow("-32769") << QStringLiteral("-32769") << Outcome::Overflow << 0;
    // Too large even for a real, yet the caller sees the same Overflow as for 40000.
    QTest::newRow("400 digits") << QStringLiteral("1").repeated(400) << Outcome::Overflow << 0;
    QTest::newRow("empty") << QString() << Outcome::TypeMismatch << 0;
    QTest::newRow("letters") << QStringLiteral("abc") << Outcome::TypeMismatch << 0;
}

void TestConversions::parseInteger()
{
    checkParseInteger();
}

// The same rounding and range rules as for text, applied to a double directly.
void TestConversions::roundToInteger_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("value");

    QTest::newRow("2.5") << 2.5 << Outcome::Value << 2;
    QTest::newRow("3.5") << 3.5 << Outcome::Value << 4;
    QTest::newRow("-2.5") << -2.5 << Outcome::Value << -2;
    QTest::newRow("-3.5") << -3.5 << Outcome::Value << -4;
    QTest::newRow("0.49999") << 0.49999 << Outcome::Value << 0;
    QTest::newRow("32767.49") << 32767.49 << Outcome::Value << 32767;
    QTest::newRow("32767.5") << 32767.5 << Outcome::Overflow << 0;
    QTest::newRow("-32768.5") << -32768.5 << Outcome::Value << -32768;
    // Just past the tie, so the nearest whole number is -32769, one below the range.
    QTest::newRow("-32768.51") << -32768.51 << Outcome::Overflow << 0;
    QTest::newRow("infinity") << HUGE_VAL << Outcome::Overflow << 0;
    // NaN compares false with every limit, so a check that only asks whether the number is too
    // small or too large would miss it. It has to end as Overflow too.
    QTest::newRow("NaN") << std::nan("") << Outcome::Overflow << 0;
}

void TestConversions::roundToInteger()
{
    QFETCH(double, x);
    QFETCH(Outcome, outcome);
    QFETCH(int, value);

    Integer rounded = 0;
    QCOMPARE(outcomeOf([&] { rounded = RoundToInteger(x); }), outcome);
    if (outcome == Outcome::Value)
        QCOMPARE(int(rounded), value);
}

// Floor goes towards minus infinity: -2.5 gives -3, where cutting off the fraction would give -2.
void TestConversions::floor_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");

    QTest::newRow("-2.5") << -2.5 << -3.0;
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("whole") << 7.0 << 7.0;
    // Still below 1 as a float, about 0.9999999. With one more nine the cast to float would round
    // to 1 and the single-precision check would expect the wrong floor.
    QTest::newRow("just below whole") << 0.9999999 << 0.0;
}

void TestConversions::floor()
{
    QFETCH(double, x);
    QFETCH(double, expected);
    QCOMPARE(Floor(x), expected);
    // Repeats the check in single precision. The values in the table therefore have to keep the
    // same floor after the cast to float.
    QCOMPARE(Floor(static_cast<float>(x)), static_cast<float>(expected));
}

void TestConversions::formatInteger_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0 << QStringLiteral("0");
    QTest::newRow("17") << 17 << QStringLiteral("17");
    QTest::newRow("-3") << -3 << QStringLiteral("-3");
    QTest::newRow("largest") << 32767 << QStringLiteral("32767");
    QTest::newRow("smallest") << -32768 << QStringLiteral("-32768");
}

void TestConversions::formatInteger()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    // The cast loses nothing because the rows stay within -32768 to 32767.
    QCOMPARE(FormatInteger(static_cast<Integer>(value)), text);
}

// A Single is written with at most seven significant digits, without trailing zeros, exponent or
// group separators.
void TestConversions::formatSingle_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 57.0f << QStringLiteral("57");
    QTest::newRow("negative whole") << -3.0f << QStringLiteral("-3");
    QTest::newRow("zero") << 0.0f << QStringLiteral("0");
    // A float keeps the sign of zero, and it must not show up as "-0".
    QTest::newRow("negative zero") << -0.0f << QStringLiteral("0");
    QTest::newRow("half") << 57.5f << QStringLiteral("57.5");
    QTest::newRow("one third") << 1.0f / 3.0f << QStringLiteral("0.3333333");
    QTest::newRow("seven digits") << 57.123456f << QStringLiteral("57.12346");
    QTest::newRow("largest d100") << 100.0f << QStringLiteral("100");
    QTest::newRow("beyond 16 bits") << 99999.0f << QStringLiteral("99999");
    // Seven digits of 100.99999 round to 101.0000, and the zeros are dropped. The text can thus
    // show a whole number that the value itself has not reached.
    QTest::newRow("roll just under 101") << 100.99999f << QStringLiteral("101");
    QTest::newRow("a million needs no exponent") << 1.0e6f << QStringLiteral("1000000");
    // Only the first seven digits are kept, rounded to 1234568; zeros fill the remaining two
    // places.
    QTest::newRow("large rounds to 7 digits") << 123456789.0f << QStringLiteral("123456800");
    // Zeros in front of the first significant digit do not count towards the seven.
    QTest::newRow("small needs no exponent") << 0.0001234f << QStringLiteral("0.0001234");
}

void TestConversions::formatSingle()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(FormatSingle(value), text);
}

// A real gets at most fifteen significant digits. That hides the error of binary fractions: 0.1 +
// 0.2 is stored as about 0.30000000000000004 and is written as 0.3.
void TestConversions::formatReal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << -14.0 << QStringLiteral("-14");
    QTest::newRow("one third") << 1.0 / 3.0 << QStringLiteral("0.333333333333333");
    QTest::newRow("sum that is not exact") << 0.1 + 0.2 << QStringLiteral("0.3");
    QTest::newRow("fraction") << 12.5 << QStringLiteral("12.5");
}

void TestConversions::formatReal()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FormatReal(value), text);
}

// `readBack` is the number the seven-digit text names, which need not be the float: 57.123456f is
// written as 57.12346 and reads back as that.
void TestConversions::formattedTextReadsBack_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<double>("readBack");

    QTest::newRow("whole") << 42.0f << 42.0;
    QTest::newRow("negative") << -17.0f << -17.0;
    QTest::newRow("roll with fraction") << 37.25f << 37.25;
    QTest::newRow("more than seven digits") << 57.123456f << 57.12346;
    QTest::newRow("just below 101") << 100.9999f << 100.9999;
}

void TestConversions::formattedTextReadsBack()
{
    QFETCH(float, value);
    QFETCH(double, readBack);
    QCOMPARE(ParseReal(FormatSingle(value)), readBack);
    // Fifteen digits may still differ from the widened float in the last places; the tolerance
    // QCOMPARE has for doubles covers that.
    QCOMPARE(ParseReal(FormatReal(static_cast<double>(value))), static_cast<double>(value));
    // The fraction is cut off first, so 100.9999 is tested as 100. New rows must stay within the
    // 16-bit range for the cast to hold.
    const Integer whole = static_cast<Integer>(std::trunc(value));
    QCOMPARE(ParseInteger(FormatInteger(whole)), whole);
}

// Each locale writes and reads its own separator and refuses the other one, so "2.5" is an error
// in German and not 2.5 or 25.
void TestConversions::localeSeparator_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("half");
    QTest::addColumn<QString>("foreignHalf");

    QTest::newRow("English point") << QStringLiteral("en_GB") << QStringLiteral("2.5") << QStringLiteral("2,5");
    QTest::newRow("German comma") << QStringLiteral("de_DE") << QStringLiteral("2,5") << QStringLiteral("2.5");
}

void TestConversions::localeSeparator()
{
    QFETCH(QString, locale);
    QFETCH(QString, half);
    QFETCH(QString, foreignHalf);

    // Changes only Qt's default locale. The C library's own locale stays as it was, which is why
    // the German class runs in a separate process.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(FormatSingle(2.5f), half);
    QCOMPARE(FormatReal(2.5), half);
    QCOMPARE(ParseReal(half), 2.5);
    QCOMPARE(outcomeOf([&] { ParseReal(foreignHalf); }), Outcome::TypeMismatch);
}

void TestConversions::inGerman()
{
    LocaleChild::verifyPassesInGerman();
}

// Confirms the locale before any row runs. Under another locale the comma rows would fail and seem
// to point at the conversions.
void TestConversionsInGerman::initTestCase()
{
    LocaleChild::verifyGermanLocale();
}

// This class has no init that resets the locale, so the conversions see the one the process
// started with.
void TestConversionsInGerman::parseReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<double>("value");

    QTest::newRow("1,5 is one and a half") << QStringLiteral("1,5") << Outcome::Value << 1.5;
    QTest::newRow("0,5 is a half") << QStringLiteral("0,5") << Outcome::Value << 0.5;
    QTest::newRow(",5 is a half") << QStringLiteral(",5") << Outcome::Value << 0.5;
    QTest::newRow("20,5 with blanks") << QStringLiteral(" 20,5 ") << Outcome::Value << 20.5;
    QTest::newRow("-2,75") << QStringLiteral("-2,75") << Outcome::Value << -2.75;
    QTest::newRow("+3,25") << QStringLiteral("+3,25") << Outcome::Value << 3.25;
    QTest::newRow("whole") << QStringLiteral("7") << Outcome::Value << 7.0;
    QTest::newRow("trailing comma") << QStringLiteral("5,") << Outcome::Value << 5.0;
    // Guards the fraction: strtod follows the C library's locale, so if the comma were swapped for
    // a point it would stop there and return 57.
    QTest::newRow("many fraction digits") << QStringLiteral("57,12346") << Outcome::Value << 57.12346;

    QTest::newRow("1.5 has the wrong separator") << QStringLiteral("1.5") << Outcome::TypeMismatch << 0.0;
    QTest::newRow(".5 has the wrong separator") << QStringLiteral(".5") << Outcome::TypeMismatch << 0.0;
    // Must not be read as either 1 or 1000, since both are plausible meanings.
    QTest::newRow("point as thousands separator") << QStringLiteral("1.000") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("two commas") << QStringLiteral("1,2,3") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("comma alone") << QStringLiteral(",") << Outcome::TypeMismatch << 0.0;
    QTest::newRow("400 digits") << QStringLiteral("9").repeated(400) << Outcome::Overflow << 0.0;
}

void TestConversionsInGerman::parseReal()
{
    checkParseReal();
}

// The comma changes only how the text is read; ties still go to the even number and the range
// still applies after rounding.
void TestConversionsInGerman::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("value");

    QTest::newRow("2,5 ties to 2") << QStringLiteral("2,5") << Outcome::Value << 2;
    QTest::newRow("3,5 ties to 4") << QStringLiteral("3,5") << Outcome::Value << 4;
    QTest::newRow("2,6 rounds up") << QStringLiteral("2,6") << Outcome::Value << 3;
    QTest::newRow("32767,5 rounds out of range") << QStringLiteral("32767,5") << Outcome::Overflow << 0;
    QTest::newRow("2.5 has the wrong separator") << QStringLiteral("2.5") << Outcome::TypeMismatch << 0;
}

void TestConversionsInGerman::parseInteger()
{
    checkParseInteger();
}

// One value goes through both formatters. `singleReadBack` needs its own column because seven
// digits lose more than QCOMPARE tolerates: a third is written as 0,3333333 and reads back as
// 0.3333333.
void TestConversionsInGerman::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("single");
    QTest::addColumn<QString>("real");
    QTest::addColumn<double>("singleReadBack");

    QTest::newRow("one and a half") << 1.5 << QStringLiteral("1,5") << QStringLiteral("1,5") << 1.5;
    QTest::newRow("whole") << -14.0 << QStringLiteral("-14") << QStringLiteral("-14") << -14.0;
    QTest::newRow("one third") << 1.0 / 3.0 << QStringLiteral("0,3333333") << QStringLiteral("0,333333333333333")
                               << 0.3333333;
    // Eight digits are too many for a Single, which rounds to 57,12346, but fit within the fifteen
    // of a real.
    QTest::newRow("roll with seven digits")
        << 57.123456 << QStringLiteral("57,12346") << QStringLiteral("57,123456") << 57.12346;
    QTest::newRow("small") << 0.0001234 << QStringLiteral("0,0001234") << QStringLiteral("0,0001234") << 0.0001234;
}

void TestConversionsInGerman::format()
{
    QFETCH(double, value);
    QFETCH(QString, single);
    QFETCH(QString, real);
    QFETCH(double, singleReadBack);

    QCOMPARE(FormatSingle(static_cast<float>(value)), single);
    QCOMPARE(FormatReal(value), real);
    QCOMPARE(ParseReal(single), singleReadBack);
    // Compares text with text, because a third cut to fifteen digits does not read back as exactly
    // the same double. Writing the number that was read must give the same digits again.
    QCOMPARE(FormatReal(ParseReal(real)), real);
}

// Takes the class for the normal run first and the one for the German child process second.
WYRMHOLD_TEST_LOCALE_CHILD_MAIN(TestConversions, TestConversionsInGerman)
#include "tst_conversions.moc"
