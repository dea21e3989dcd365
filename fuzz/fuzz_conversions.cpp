// SPDX-License-Identifier: GPL-3.0-or-later
// ParseReal and ParseInteger on any text: they either give a number or throw
// TypeMismatch / Overflow, never anything else, and agree with each other and
// with the formatting functions.
#include "FuzzCheck.h"

#include "app/Conversions.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {
enum class Outcome {
    Number,
    Mismatch,
    TooLarge,
};

template <class F> Outcome attempt(F&& parse)
{
    try {
        parse();
        return Outcome::Number;
    } catch (const TypeMismatch&) {
        return Outcome::Mismatch;
    } catch (const Overflow&) {
        return Outcome::TooLarge;
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QLocale::setDefault(QLocale::c());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    double real = 0;
    const Outcome asReal = attempt([&] { real = ParseReal(text); });
    Integer whole = 0;
    const Outcome asInteger = attempt([&] { whole = ParseInteger(text); });

    if (asReal == Outcome::Number) {
        FUZZ_CHECK(std::isfinite(real));
        // ParseInteger is ParseReal then RoundToInteger.
        Integer rounded = 0;
        const Outcome viaRound = attempt([&] { rounded = RoundToInteger(real); });
        FUZZ_CHECK(asInteger == viaRound);
        if (asInteger == Outcome::Number)
            FUZZ_CHECK(whole == rounded);

        // What FormatReal writes reads back as the same number to its 15 digits.
        const QString written = FormatReal(real);
        double back = 0;
        FUZZ_CHECK(attempt([&] { back = ParseReal(written); }) == Outcome::Number);
        FUZZ_CHECK(std::fabs(back - real) <= 1e-14 * std::fabs(real) + 1e-300);
    } else {
        // A text that is not a number is no integer either.
        FUZZ_CHECK(asInteger == asReal);
    }

    if (asInteger == Outcome::Number) {
        Integer back = 0;
        FUZZ_CHECK(attempt([&] { back = ParseInteger(FormatInteger(whole)); }) == Outcome::Number);
        FUZZ_CHECK(back == whole);
    }
    return 0;
}
