// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

// Small tables for the tests, written as the game master would read them.

/// A ranged table: `rows` as {low, high, text}.
inline Tables::Table rangedTable(const QString& id, const QString& name, const QString& formula,
                                 std::initializer_list<std::tuple<int, int, const char*>> rows)
{
    Tables::Table table;
    table.id = id;
    table.name = name;
    table.formula = formula;
    for (const auto& [low, high, text] : rows)
        table.rows.append({.low = low, .high = high, .weight = 1, .text = QString::fromUtf8(text)});
    return table;
}

/// A weighted table: `rows` as {weight, text}.
inline Tables::Table weightedTable(const QString& id, const QString& name,
                                   std::initializer_list<std::pair<int, const char*>> rows)
{
    Tables::Table table;
    table.id = id;
    table.name = name;
    table.weighted = true;
    for (const auto& [weight, text] : rows)
        table.rows.append({.low = 0, .high = 0, .weight = weight, .text = QString::fromUtf8(text)});
    return table;
}

/// The draw of the shared source that gives `face` of `count` equally likely faces.
inline float drawFor(int face, int count)
{
    return static_cast<float>((face - 0.5) / count);
}
