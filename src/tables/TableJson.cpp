// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableJson.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace Tables::Json {
namespace {
// Reads and writes the program's own JSON form of tables. Reading goes from the outside in: the
// text is parsed, format and version are settled, then readTable takes the tables one by one,
// checking fields, rows and links. The first fault ends the whole read with a message that names
// its place, so a caller gets every table or none. Writing builds the same structure from the same
// keys; the key constants are shared by both directions, so changing one changes which files can
// be read.
const QString kFormat = QStringLiteral("format");
const QString kVersionKey = QStringLiteral("version");
const QString kTables = QStringLiteral("tables");
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kFormula = QStringLiteral("formula");
const QString kWeighted = QStringLiteral("weighted");
const QString kDeck = QStringLiteral("deck");
const QString kRows = QStringLiteral("rows");
const QString kLow = QStringLiteral("low");
const QString kHigh = QStringLiteral("high");
const QString kWeight = QStringLiteral("weight");
const QString kText = QStringLiteral("text");
const QString kLinks = QStringLiteral("links");
constexpr int kMaxIdLength = 100;

// Returns the reason an id is refused, or an empty string. An empty id passes: a table may come
// without one and gets a fresh id in planImport. Links, which need an id, test for emptiness
// themselves.
QString idFault(const QString& id)
{
    if (id.size() > kMaxIdLength)
        return QStringLiteral("the id is longer than %1 characters").arg(kMaxIdLength);
    for (const QChar c : id) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("the id holds a control character");
    }
    return {};
}

// Reads one table; an error names the place within the file.
QString readTable(const QJsonValue& value, const QString& place, ExchangedTable& into)
{
    // Builds the message from the path and the reason: place "tables[0]", where "rows[2].low" and
    // why "missing" give "tables[0].rows[2].low: missing". An empty `where` blames the table
    // itself, as in "tables[0]: not a table object".
    const auto at = [&place](const QString& where, const QString& why) {
        return place + (where.isEmpty() ? QString() : QLatin1Char('.') + where) + QLatin1String(": ") + why;
    };
    if (!value.isObject())
        return at(QString(), QStringLiteral("not a table object"));
    const QJsonObject object = value.toObject();
    // Returns an empty string on success, as the other readers here do, and leaves `out` untouched
    // on failure. A key that is absent is told apart from one of the wrong type, so the message
    // says which it was.
    const auto text = [&](const QString& key, QString* out) -> QString {
        const QJsonValue v = object.value(key);
        if (!v.isString())
            return at(key, v.isUndefined() ? QStringLiteral("missing") : QStringLiteral("not a text"));
        *out = v.toString();
        return {};
    };
    const auto flag = [&](const QString& key, bool* out) -> QString {
        const QJsonValue v = object.value(key);
        if (!v.isBool())
            return at(key, v.isUndefined() ? QStringLiteral("missing") : QStringLiteral("not true or false"));
        *out = v.toBool();
        return {};
    };
    Table& table = into.table;
    // Each step runs only while no error is set, so the message kept is that of the first bad
    // field in this order.
    QString error = text(kId, &table.id);
    if (error.isEmpty())
        error = text(kName, &table.name);
    if (error.isEmpty())
        error = text(kFormula, &table.formula);
    if (error.isEmpty())
        error = flag(kWeighted, &table.weighted);
    if (error.isEmpty())
        error = flag(kDeck, &table.deck);
    if (!error.isEmpty())
        return error;
    QString fault = idFault(table.id);
    if (!fault.isEmpty())
        return at(kId, fault);
    // Trimmed before the check, so the name that is judged is the one that is kept.
    table.name = table.name.trimmed();
    fault = Exchange::nameFault(table.name);
    if (!fault.isEmpty())
        return at(kName, fault);
    fault = Exchange::formulaFault(table.formula);
    if (!fault.isEmpty())
        return at(kFormula, fault);

    const QJsonValue rowsValue = object.value(kRows);
    if (!rowsValue.isArray())
        return at(kRows, rowsValue.isUndefined() ? QStringLiteral("missing") : QStringLiteral("not a list"));
    const QJsonArray rows = rowsValue.toArray();
    // Checked before the reserve and the loop, so an oversized list costs no work on its rows.
    if (rows.size() > kMaxRows)
        return at(kRows, QStringLiteral("more than %1 rows").arg(kMaxRows));
    table.rows.reserve(rows.size());
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const QString here = QStringLiteral("rows[%1]").arg(k);
        if (!rows.at(k).isObject())
            return at(here, QStringLiteral("not a row object"));
        const QJsonObject rowObject = rows.at(k).toObject();
        Row row;
        const QJsonValue rowText = rowObject.value(kText);
        if (!rowText.isString())
            return at(here + QLatin1Char('.') + kText,
                      rowText.isUndefined() ? QStringLiteral("missing") : QStringLiteral("not a text"));
        row.text = rowText.toString();
        fault = Exchange::textFault(row.text);
        if (!fault.isEmpty())
            return at(here + QLatin1Char('.') + kText, fault);
        // The wording follows `minimum`: a weight (minimum 1) of 0 is "not a whole number, 1 or
        // more", while the bounds pass the lowest int, which rules out no int, and get the shorter
        // message.
        const auto number = [&](const QString& key, int minimum, int* out) -> QString {
            const QJsonValue v = rowObject.value(key);
            const std::optional<int> whole = Exchange::wholeNumber(v);
            if (!whole || *whole < minimum)
                return at(here + QLatin1Char('.') + key,
                          v.isUndefined() ? QStringLiteral("missing")
                          : minimum > 0   ? QStringLiteral("not a whole number, %1 or more").arg(minimum)
                                          : QStringLiteral("not a whole number"));
            *out = *whole;
            return {};
        };
        // Only the fields that the table's kind uses are read; the others keep the defaults of
        // Row, and stray keys in the file are ignored.
        if (table.weighted) {
            error = number(kWeight, 1, &row.weight);
        } else {
            error = number(kLow, std::numeric_limits<int>::min(), &row.low);
            if (error.isEmpty())
                error = number(kHigh, std::numeric_limits<int>::min(), &row.high);
            // Equal bounds are fine: low 3 and high 3 is a row for a single value. Whether rows
            // overlap or leave gaps is not looked at here.
            if (error.isEmpty() && row.high < row.low)
                error = at(here, QStringLiteral("high is below low"));
        }
        if (!error.isEmpty())
            return error;
        table.rows << row;
    }

    // The one optional key. When it is absent, toArray() below gives an empty array and the loop
    // does nothing.
    const QJsonValue linksValue = object.value(kLinks);
    if (!linksValue.isUndefined() && !linksValue.isArray())
        return at(kLinks, QStringLiteral("not a list"));
    const QJsonArray links = linksValue.toArray();
    for (qsizetype k = 0; k < links.size(); ++k) {
        const QString here = QStringLiteral("links[%1]").arg(k);
        const QJsonObject link = links.at(k).toObject();
        const QJsonValue name = link.value(kName);
        const QJsonValue id = link.value(kId);
        // toObject() gives an empty object for a value of another type, so it could be called
        // above before the type is tested here.
        if (!links.at(k).isObject() || !name.isString() || !id.isString())
            return at(here, QStringLiteral("not an object with a name and an id"));
        fault = Exchange::nameFault(name.toString());
        // A name with blanks is refused, not trimmed as the table's name is: planImport looks it
        // up by the exact link target, which findLinks has trimmed, so such an entry could not be
        // found.
        if (fault.isEmpty() && name.toString() != name.toString().trimmed())
            fault = QStringLiteral("the name has blanks at its ends");
        if (fault.isEmpty())
            fault = id.toString().isEmpty() ? QStringLiteral("the id is empty") : idFault(id.toString());
        if (!fault.isEmpty())
            return at(here, fault);
        // When a name is listed twice, the later id replaces the earlier one.
        into.linkIds.insert(name.toString(), id.toString());
    }
    return {};
}
} // namespace

Imported read(const QString& text)
{
    QString error;
    const QJsonDocument document = Exchange::parseJson(text, &error);
    if (!error.isEmpty())
        return Exchange::failed(error);
    if (!document.isObject())
        return Exchange::failed(QStringLiteral("the file: not an object"));
    const QJsonObject root = document.object();
    // A missing or non-text format reads as an empty string here and so fails the comparison too.
    if (root.value(kFormat).toString() != QLatin1String(kFormatMarker))
        return Exchange::failed(QStringLiteral("format: not \"%1\"").arg(QLatin1String(kFormatMarker)));
    const std::optional<int> version = Exchange::wholeNumber(root.value(kVersionKey));
    if (!version || *version < 1)
        return Exchange::failed(QStringLiteral("version: not a whole number, 1 or more"));
    // Tested before the tables are touched, so a newer file is refused for its version and not for
    // some field that this reader does not understand.
    if (*version > kVersion)
        return Exchange::failed(
            QStringLiteral("version: %1 is newer than this program reads (%2)").arg(*version).arg(kVersion));
    const QJsonValue tables = root.value(kTables);
    if (!tables.isArray())
        return Exchange::failed(QStringLiteral("tables: ") +
                                (tables.isUndefined() ? QStringLiteral("missing") : QStringLiteral("not a list")));
    Imported imported;
    const QJsonArray array = tables.toArray();
    // An empty list counts as a failure, so a successful read holds at least one table.
    if (array.isEmpty())
        return Exchange::failed(QStringLiteral("tables: an empty list, no table"));
    for (qsizetype k = 0; k < array.size(); ++k) {
        ExchangedTable table;
        // Returning here drops the tables read so far, along with the half-filled one.
        error = readTable(array.at(k), QStringLiteral("tables[%1]").arg(k), table);
        if (!error.isEmpty())
            return Exchange::failed(error);
        imported.tables << table;
    }
    return imported;
}

QByteArray write(const QList<ExchangedTable>& tables)
{
    QJsonArray array;
    for (const ExchangedTable& exchanged : tables) {
        const Table& table = exchanged.table;
        QJsonArray rows;
        for (const Row& row : table.rows) {
            QJsonObject object;
            // Mirrors readTable: a weighted row carries only its weight, any other row only its
            // bounds.
            if (table.weighted) {
                object.insert(kWeight, row.weight);
            } else {
                object.insert(kLow, row.low);
                object.insert(kHigh, row.high);
            }
            object.insert(kText, row.text);
            rows.append(object);
        }
        // A hash gives its keys in no fixed order; sorting them makes the same table come out as
        // the same text each time.
        QStringList names = exchanged.linkIds.keys();
        std::sort(names.begin(), names.end());
        QJsonArray links;
        for (const QString& name : names)
            links.append(QJsonObject{{kName, name}, {kId, exchanged.linkIds.value(name)}});
        QJsonObject object;
        object.insert(kId, table.id);
        object.insert(kName, table.name);
        object.insert(kFormula, table.formula);
        object.insert(kWeighted, table.weighted);
        object.insert(kDeck, table.deck);
        object.insert(kRows, rows);
        // Written even when the list is empty, although the reader can do without it.
        object.insert(kLinks, links);
        array.append(object);
    }
    QJsonObject root;
    root.insert(kFormat, QLatin1String(kFormatMarker));
    root.insert(kVersionKey, kVersion);
    root.insert(kTables, array);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
} // namespace Tables::Json
