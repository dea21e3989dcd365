// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>

// Links from a row's text to another table. The game master writes them by
// name, "[[Weather]]" or "[[2d4 Goblin pockets]]" (roll it that many times);
// the program keeps them by the table's identity, "[[@id]]" or
// "[[2d4 @id]]", so that a renamed table keeps its links.

namespace Tables {
struct Link
{
    int position = 0; // the link's characters in the text, "[[" to "]]"
    int length = 0;
    QString count;  // the notation before the table, empty for once
    QString target; // a name as written, or a stored link's id
    bool byId = false;
};

/// The links in `text`, in order. A link's inside is "[count ]target": the
/// count is the first word when it reads as dice notation and the whole does
/// not name a table (`isName`, when given, answers that).
QList<Link> findLinks(const QString& text, const std::function<bool(const QString&)>& isName = {});

/// The text as the game master reads it: each stored link "[[@id]]" written
/// with the table's name; a link to an unknown id reads "[[?]]".
QString withNames(const QString& text, const std::function<QString(const QString& id)>& nameOf);

/// The text as it is kept: each link by name written by the named table's
/// id. Names that name no table are added to `missing` and left as written.
QString withIds(const QString& text, const std::function<QString(const QString& name)>& idOf, QStringList* missing);
} // namespace Tables
