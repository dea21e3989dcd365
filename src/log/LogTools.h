// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The tools that write to the log, as they make themselves known: the key an
// entry keeps and the name the game master reads. The log itself knows none.
namespace LogTools {
struct Tool
{
    QString key;  // kept in each entry, such as "dice"
    QString name; // shown and exported, such as "Dice"
};

/// Makes a tool known; a key added again keeps its first place and takes the new name.
void add(const QString& key, const QString& name);

/// The name of the tool `key`; the key itself for a tool that never made itself known.
QString name(const QString& key);

/// Every known tool, in the order they made themselves known.
QList<Tool> all();
} // namespace LogTools
