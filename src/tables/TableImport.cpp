// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableImport.h"

#include "tables/TableCheck.h"
#include "tables/TableEdit.h"
#include "tables/TableLinks.h"

#include <QHash>
#include <QSet>

namespace Tables {
// Gives imported tables a place beside the existing ones, and prepares tables for going out again.
// planImport works in passes that build on each other: ids and names are settled for the whole
// import first, then link texts are rewritten with those ids, then each table is checked against
// the joined list. It stores nothing, and tables stay in the plan even when problems are listed,
// so a caller has to look at both. forExport goes the other way, turning the ids in links back
// into names.
ImportPlan planImport(const QList<ExchangedTable>& imported, const QList<Table>& existing)
{
    ImportPlan plan;
    QSet<QString> ids;
    for (const Table& table : existing)
        ids.insert(table.id);
    // Grows with each table placed, so two imported tables that share a name are told apart as
    // well.
    QList<Table> named = existing;
    // The identity each imported table had in its file, and the one it has now.
    QHash<QString, QString> newIds;
    for (const ExchangedTable& exchanged : imported) {
        Table table = exchanged.table;
        const QString fileId = table.id;
        if (table.id.isEmpty() || ids.contains(table.id))
            table.id = newId();
        if (!fileId.isEmpty())
            newIds.insert(fileId, table.id);
        ids.insert(table.id);
        const QString name = freeName(table.name.trimmed(), named);
        if (name != table.name.trimmed())
            plan.renamed << QStringLiteral("\"%1\" is imported as \"%2\"").arg(table.name, name);
        table.name = name;
        named.append(table);
        plan.tables.append(table);
    }
    // Filled in two rounds, the second overwriting the first: when the file's "Weather" has become
    // "Weather (2)", a link [[Weather]] in the file still finds that table and not the existing
    // "Weather".
    QHash<QString, QString> importedByName;
    for (const Table& table : std::as_const(plan.tables))
        importedByName.insert(table.name.toCaseFolded(), table.id);
    // The names the files gave, before any renaming.
    for (qsizetype i = 0; i < imported.size(); ++i)
        importedByName.insert(imported.at(i).table.name.trimmed().toCaseFolded(), plan.tables.at(i).id);
    QHash<QString, QString> existingByName;
    for (const Table& table : existing)
        existingByName.insert(table.name.toCaseFolded(), table.id);
    for (qsizetype i = 0; i < plan.tables.size(); ++i) {
        const QHash<QString, QString>& linkIds = imported.at(i).linkIds;
        const auto idOf = [&](const QString& name) {
            if (const auto it = linkIds.constFind(name); it != linkIds.cend()) {
                if (newIds.contains(*it))
                    return newIds.value(*it);
                // The id was not the file id of an imported table, but it may belong to an
                // existing one that the file links to.
                if (ids.contains(*it))
                    return *it;
            }
            const QString folded = name.toCaseFolded();
            return importedByName.value(folded, existingByName.value(folded));
        };
        for (Row& row : plan.tables[i].rows)
            row.text = withIds(row.text, idOf, nullptr);
    }
    QList<Table> all = existing + plan.tables;
    for (const Table& table : std::as_const(plan.tables)) {
        const QList<Problem> problems = checkTable(table, all);
        for (const QString& line : problemLines(problems, 10))
            plan.problems << QStringLiteral("%1: %2").arg(table.name, line);
    }
    return plan;
}

QList<ExchangedTable> forExport(const QList<Table>& tables, const QList<Table>& all)
{
    QList<ExchangedTable> out;
    for (const Table& table : tables) {
        ExchangedTable exchanged;
        exchanged.table = table;
        for (Row& row : exchanged.table.rows) {
            // Has to come before the text is rewritten below, because the ids are gone from it
            // afterwards.
            for (const Link& link : findLinks(row.text)) {
                if (const Table* target = link.byId ? findTable(all, link.target) : nullptr)
                    exchanged.linkIds.insert(target->name, target->id);
            }
            row.text = withNames(row.text, [&all](const QString& id) {
                const Table* target = findTable(all, id);
                return target ? target->name : QString();
            });
        }
        out.append(exchanged);
    }
    return out;
}
} // namespace Tables
