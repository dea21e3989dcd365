#pragma once

#include <QString>

#include <cstddef>

/// "text"_q: a QString from a UTF-8 literal, for the tests' many expected texts.
inline QString operator""_q(const char* text, std::size_t size)
{
    return QString::fromUtf8(text, static_cast<qsizetype>(size));
}
