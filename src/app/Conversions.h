// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

/// A conversion failed; one of the two kinds below.
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The text does not spell a number.
class TypeMismatch : public ConversionError
{
public:
    TypeMismatch() : ConversionError("type mismatch") {}
};

/// The number does not fit the kind asked for.
class Overflow : public ConversionError
{
public:
    Overflow() : ConversionError("overflow") {}
};

/// 16-bit signed whole number, -32768 ... 32767.
using Integer = std::int16_t;

/// The number a text spells: optional blanks, an optional sign, digits with
/// an optional fraction after the locale's decimal separator, optional blanks.
/// Throws TypeMismatch for anything else, Overflow beyond the double range.
double ParseReal(const QString& text);

/// ParseReal, then RoundToInteger.
Integer ParseInteger(const QString& text);

/// x rounded to the nearest whole number, ties to even; Overflow outside
/// -32768 ... 32767 (and for NaN).
Integer RoundToInteger(double x);

/// The greatest whole number not above x.
double Floor(double x);
float Floor(float x);

/// Plain decimal digits with a leading "-" when negative.
QString FormatInteger(Integer value);

/// The value rounded to 7 significant digits, written in decimal without
/// exponent, trailing zeros or a trailing separator.
QString FormatSingle(float value);

/// The number a field holds once `value` has been written to it with
/// FormatSingle and read back with ParseReal: `value` to 7 significant digits.
double ReadBackSingle(float value);

/// As FormatSingle, with 15 significant digits.
QString FormatReal(double value);
