// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The game master's own random tables: a name, a formula in dice notation and
// rows, each row a range of the formula's values (or a weight) and a text.

namespace Tables {
/// The most rows a table may have, and the largest file an import reads.
inline constexpr int kMaxRows = 10000;
inline constexpr qint64 kMaxImportBytes = 10 * 1024 * 1024;
/// The longest name and row text kept.
inline constexpr int kMaxNameLength = 200;
inline constexpr int kMaxTextLength = 20000;
/// How deep rolls follow links from table to table.
inline constexpr int kMaxLinkDepth = 10;
/// The most times one link rolls its table ("[[2d4 Goblin pockets]]").
inline constexpr int kMaxLinkCount = 100;

struct Row
{
    int low = 0; // a ranged table's row: the formula's values low ... high
    int high = 0;
    int weight = 1; // a weighted table's row: its share of one even draw over the total weight
    QString text;   // links as findLinks() reads them

    friend bool operator==(const Row&, const Row&) = default;
};

struct Table
{
    QString id;      // identity, kept through renames: a UUID without braces
    QString name;    // unique among the game master's tables, case aside
    QString formula; // a ranged table's dice notation ("1d20", "2d6", "d%"); a weighted table has none
    bool weighted = false;
    bool deck = false; // drawn without replacement: each row comes up once until the deck is reset
    QList<Row> rows;

    friend bool operator==(const Table&, const Table&) = default;
};

/// A new identity for a table.
QString newId();
} // namespace Tables
