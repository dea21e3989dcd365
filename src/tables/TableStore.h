// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"

#include "log/LogEntry.h"

#include <QList>
#include <QString>

class LogStore;

// The game master's tables, kept in the session log's file beside the
// entries (which they never touch) so that one file holds all their data.

namespace Tables {
/// The kind of the log's stored documents that are tables.
inline constexpr QLatin1String kDocumentKind{"table"};

struct StoredTable
{
    Table table;
    qint64 revision = 0; // as read; 0 for a table never kept
    QList<int> drawn;    // a deck's rows drawn so far, from 0
};

class TableStore
{
public:
    explicit TableStore(LogStore& store) : m_store(store) {}

    /// Every table, by name; a table whose stored text cannot be read is left out and counted in `unreadable`.
    QList<StoredTable> load(LogResult* result = nullptr, int* unreadable = nullptr);
    /// Saves `tables` and removes the tables with the ids `removed`, all or
    /// nothing; fails when another copy of the program changed one of them
    /// since it was read. Sets their new revisions.
    LogResult save(QList<StoredTable>& tables, const QStringList& removed = {});
    /// Keeps the rows drawn from deck `id`.
    LogResult setDrawn(const QString& id, const QList<int>& drawn);

private:
    LogStore& m_store;
};

/// A table as the log's file keeps it, among the stored documents.
StoredDocument tableDocument(const StoredTable& stored);

/// A table as the store keeps it, and back; false for a text that is no table.
QString tableBody(const Table& table);
bool readTableBody(const QString& body, Table& table);
} // namespace Tables
