// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The tools that write to the log, as they make themselves known: the key an
// entry keeps and the name the game master reads. The log itself knows none.
namespace LogTools {
struct Tool
{
    QString key;              // kept in each entry, such as "dice"
    QString name;             // shown and exported, such as "Dice"
    bool userSummary = false; // its summaries begin with the game master's own text (a weapon's name)
};

/// Makes a tool known; a key added again keeps its first place and takes the new
/// name. `userSummary`: its summaries begin with the game master's own text.
void add(const QString& key, const QString& name, bool userSummary = false);

/// The name of the tool `key`; the key itself for a tool that never made itself known.
QString name(const QString& key);

/// True when the summaries of the tool `key` begin with the game master's own text.
bool summaryIsUserText(const QString& key);

/// Every known tool, in the order they made themselves known.
QList<Tool> all();
} // namespace LogTools
