// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <initializer_list>

/// "text"_q: a QString from a UTF-8 literal, for the tests' many expected texts.
inline QString operator""_q(const char* text, std::size_t size)
{
    return QString::fromUtf8(text, static_cast<qsizetype>(size));
}

/// A list of texts written as one, separated by "|": textList("s1|s24").
inline QStringList textList(const char* texts)
{
    return QString::fromUtf8(texts).split(QLatin1Char('|'));
}

/// A list of texts written as literals: texts({"a", "b"}).
inline QStringList texts(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}
