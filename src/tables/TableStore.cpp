// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableStore.h"

#include "log/LogStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tables {
namespace {
// Turns tables into stored documents and back, and passes them to the log's store for loading and
// saving. A table's content becomes a compact JSON body, while its id, name and revision travel as
// fields of the document. The rows drawn from a deck go into a separate state text, so that a draw
// can be recorded without writing the body again. The keys below are shared by the writing and
// reading functions; changing one makes tables already stored lose that value when read.
const QLatin1String kFormula{"formula"};
const QLatin1String kWeighted{"weighted"};
const QLatin1String kDeck{"deck"};
const QLatin1String kRows{"rows"};
const QLatin1String kLow{"low"};
const QLatin1String kHigh{"high"};
const QLatin1String kWeight{"weight"};
const QLatin1String kText{"text"};
const QLatin1String kDrawn{"drawn"};

// Rows 0 and 4 give {"drawn":[0,4]}; a deck with nothing drawn gives an empty text, which
// readDrawn() turns back into an empty list.
QString drawnState(const QList<int>& drawn)
{
    if (drawn.isEmpty())
        return {};
    QJsonArray rows;
    for (const int row : drawn)
        rows.append(row);
    return QString::fromUtf8(QJsonDocument(QJsonObject{{kDrawn, rows}}).toJson(QJsonDocument::Compact));
}

QList<int> readDrawn(const QString& state)
{
    QList<int> drawn;
    const QJsonArray rows = QJsonDocument::fromJson(state.toUtf8()).object().value(kDrawn).toArray();
    for (const QJsonValue& row : rows)
        if (row.isDouble())
            drawn << row.toInt();
    return drawn;
}

} // namespace

// The state is written for decks only, so saving a table that is no longer a deck drops its drawn
// rows.
StoredDocument tableDocument(const StoredTable& stored)
{
    return {.id = stored.table.id,
            .kind = kDocumentKind,
            .name = stored.table.name,
            .body = tableBody(stored.table),
            .state = stored.table.deck ? drawnState(stored.drawn) : QString(),
            .revision = stored.revision};
}

QString tableBody(const Table& table)
{
    QJsonArray rows;
    for (const Row& row : table.rows) {
        QJsonObject object{{kText, row.text}};
        // Only the numbers the table's kind uses are written: a weighted table that still holds
        // ranges or a formula loses them once saved and read back.
        if (table.weighted) {
            object.insert(kWeight, row.weight);
        } else {
            object.insert(kLow, row.low);
            object.insert(kHigh, row.high);
        }
        rows.append(object);
    }
    QJsonObject body{{kRows, rows}};
    if (table.weighted)
        body.insert(kWeighted, true);
    else
        body.insert(kFormula, table.formula);
    if (table.deck)
        body.insert(kDeck, true);
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Fails only when the text is not a JSON object, and then leaves `table` as it was. Missing keys
// take defaults, and id and name are not touched, as the body does not hold them.
bool readTableBody(const QString& body, Table& table)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    table.formula = object.value(kFormula).toString();
    table.weighted = object.value(kWeighted).toBool();
    table.deck = object.value(kDeck).toBool();
    table.rows.clear();
    for (const QJsonValue& value : object.value(kRows).toArray()) {
        const QJsonObject row = value.toObject();
        // Ranged rows are stored without a weight, so a missing one reads as 1, not 0.
        table.rows.append({.low = row.value(kLow).toInt(),
                           .high = row.value(kHigh).toInt(),
                           .weight = row.value(kWeight).toInt(1),
                           .text = row.value(kText).toString()});
    }
    return true;
}

QList<StoredTable> TableStore::load(LogResult* result, int* unreadable)
{
    QList<StoredTable> tables;
    int skipped = 0;
    for (const StoredDocument& document : m_store.documents(kDocumentKind, result)) {
        StoredTable stored;
        stored.table.id = document.id;
        stored.table.name = document.name;
        stored.revision = document.revision;
        if (!readTableBody(document.body, stored.table)) {
            ++skipped;
            continue;
        }
        if (stored.table.deck)
            stored.drawn = readDrawn(document.state);
        tables.append(std::move(stored));
    }
    if (unreadable)
        *unreadable = skipped;
    return tables;
}

LogResult TableStore::save(QList<StoredTable>& tables, const QStringList& removed)
{
    QList<StoredDocument> documents;
    documents.reserve(tables.size());
    // Documents keep the order of `tables`, which the copying back of revisions by index relies
    // on. std::as_const avoids detaching the list for a loop that only reads.
    for (const StoredTable& stored : std::as_const(tables))
        documents.append(tableDocument(stored));
    const LogResult result = m_store.saveDocuments(documents, removed);
    // After a failed save the old revisions stay, so the tables still say which stored state they
    // were read from.
    if (result.ok()) {
        for (qsizetype i = 0; i < tables.size(); ++i)
            tables[i].revision = documents.at(i).revision;
    }
    return result;
}

// Replaces the whole list of drawn rows, so `drawn` must hold the earlier draws too; an empty list
// resets the deck.
LogResult TableStore::setDrawn(const QString& id, const QList<int>& drawn)
{
    return m_store.setDocumentState(id, drawnState(drawn));
}
} // namespace Tables
