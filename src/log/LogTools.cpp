// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogTools.h"

#include <algorithm>

namespace LogTools {
namespace {
// Keeps the program's one list of log tools in a function-local static, built on first use, so
// that add() can run at any point of start-up; lookups by key go through find().
QList<Tool>& known()
{
    static QList<Tool> tools;
    return tools;
}

// The iterator holds only until the next append, which may move the items.
QList<Tool>::iterator find(const QString& key)
{
    QList<Tool>& tools = known();
    return std::find_if(tools.begin(), tools.end(), [&key](const Tool& tool) { return tool.key == key; });
}
} // namespace

void add(const QString& key, const QString& name, bool userSummary)
{
    // Updating in place keeps keys unique.
    if (const auto tool = find(key); tool != known().end()) {
        tool->name = name;
        tool->userSummary = userSummary;
    } else {
        known().append({key, name, userSummary});
    }
}

bool summaryIsUserText(const QString& key)
{
    const auto tool = find(key);
    return tool != known().end() && tool->userSummary;
}

QString name(const QString& key)
{
    const auto tool = find(key);
    return tool != known().end() ? tool->name : key;
}

QList<Tool> all()
{
    return known();
}
} // namespace LogTools
