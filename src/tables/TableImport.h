// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"
#include "tables/TableFormats.h"

#include <QList>
#include <QString>
#include <QStringList>

// Tables brought in from files and sent out to them: imported tables take
// their place among the game master's (fresh identities where theirs are
// taken, names made free, links bound), and tables go out with their links
// written by name and, where the format keeps them, by identity.

namespace Tables {
struct ImportPlan
{
    QList<Table> tables;  // to be kept, their links by id
    QStringList problems; // every reason the import cannot be kept, each naming its table and row
    QStringList renamed;  // "Weather" imported as "Weather (2)"
};

/// Places `imported` among `existing`. Links are bound by the identity the
/// file gave, else by name among the imported tables, then among the
/// existing ones. Every table is then checked as a saved one is.
ImportPlan planImport(const QList<ExchangedTable>& imported, const QList<Table>& existing);

/// `tables` as a file writes them: texts with links by name, each link's
/// identity in the table's linkIds (tables found among `all`).
QList<ExchangedTable> forExport(const QList<Table>& tables, const QList<Table>& all);
} // namespace Tables
