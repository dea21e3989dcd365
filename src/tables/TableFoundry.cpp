// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/TableFoundry.h"

#include "tables/TableRange.h"

#include "notation/NotationExpression.h"

#include <QJsonArray>
#include <QJsonObject>

#include <limits>

namespace Tables::Foundry {
namespace {
// Converts tables to and from RollTable JSON. read() parses the text and passes each table object
// to readTable(), which checks the fields in turn and stops at the first fault, naming its place
// in the file. Results are gathered first and made into rows afterwards, because whether a table
// is weighted can depend on them together. write() spells weights out as consecutive ranges and
// adds a flag, by which readTable() knows the table as weighted again.
const QString kName = QStringLiteral("name");
const QString kFormula = QStringLiteral("formula");
const QString kReplacement = QStringLiteral("replacement");
const QString kResults = QStringLiteral("results");
const QString kFlags = QStringLiteral("flags");
const QString kWeighted = QStringLiteral("weighted");
const QString kType = QStringLiteral("type");
const QString kText = QStringLiteral("text");
const QString kDescription = QStringLiteral("description");
const QString kRange = QStringLiteral("range");
const QString kWeight = QStringLiteral("weight");
const QString kDrawn = QStringLiteral("drawn");
const QString kTextType = QStringLiteral("text");

// Holds range and weight side by side, since which of them counts is settled after the last result
// is read. The weight stays 1 where the file gives none.
struct Result
{
    int low = 0;
    int high = 0;
    int weight = 1;
    QString text;
};

// A result's type: a text result ("text", or 0 in older files), or another
// kind (a document, a compendium entry) that is read for its text.
bool isTextType(const QJsonValue& type)
{
    // A result without a type is taken as text.
    if (type.isUndefined() || type.isNull())
        return true;
    if (type.isString())
        return type.toString() == kTextType;
    // A value that is no whole number gives an empty optional, which does not equal 0 and so
    // counts as another type.
    return Exchange::wholeNumber(type) == 0;
}

// The text of a result: "text" (the long-standing field), else "description"
// or "name", which newer files use; the first that is not empty.
std::optional<QString> resultText(const QJsonObject& result)
{
    // An empty "text" does not stop the search: with "text" empty and "name" set to "Fog", the
    // result reads "Fog".
    for (const QString& key : {kText, kDescription, kName}) {
        const QJsonValue value = result.value(key);
        if (value.isString() && !value.toString().isEmpty())
            return value.toString();
    }
    // An empty "text" with nothing better beside it is a valid blank row. Without a value,
    // readTable() decides by the type whether that is a fault.
    if (result.value(kText).isString())
        return QString();
    return std::nullopt;
}

// Ranges exactly the running sum of the weights, 1..w1, w1+1..w1+w2, ...,
// under "1dTOTAL", some weight other than 1: a table that was weighted.
bool looksWeighted(const QList<Result>& results, const QString& formula)
{
    if (results.isEmpty())
        return false;
    // Weights 2, 1 and 3 must come with the ranges 1–2, 3–3 and 4–6, and the total of 6 with
    // "1d6". The sum is 64-bit because each weight may be as large as an int.
    qint64 total = 0;
    bool other = false;
    for (const Result& result : results) {
        if (result.weight < 1 || result.low != total + 1 || result.high != total + result.weight)
            return false;
        total += result.weight;
        other = other || result.weight != 1;
    }
    // With weights of 1 throughout, the ranges are those of an ordinary table with one number a
    // row, so nothing shows it was weighted.
    if (!other)
        return false;
    const Notation::Parsed parsed = Notation::parse(formula);
    // Compared in canonical form, so that another spelling of the same formula still matches.
    return parsed.ok() && Notation::canonical(parsed.expression) == QStringLiteral("1d%1").arg(total);
}

// The table goes into `into`; the return value carries no tables and serves for its error alone.
// After a failure `into` may be half filled and must be dropped, as read() does.
Imported readTable(const QJsonValue& value, const QString& place, ExchangedTable& into)
{
    // Joins the place of the table to that of the field, as in "tables[2].results[4].range:
    // missing". A table that is the whole file has no prefix.
    const QString dot = place.isEmpty() ? QString() : place + QLatin1Char('.');
    const auto at = [&dot](const QString& where, const QString& why) {
        return Exchange::failed(dot + where + QLatin1String(": ") + why);
    };
    if (!value.isObject())
        return Exchange::failed((place.isEmpty() ? QStringLiteral("the file") : place) +
                                QStringLiteral(": not a table object"));
    const QJsonObject object = value.toObject();
    Table& table = into.table;
    const QJsonValue name = object.value(kName);
    if (!name.isString())
        return at(kName, name.isUndefined() ? QStringLiteral("missing") : QStringLiteral("not a text"));
    table.name = name.toString().trimmed();
    QString fault = Exchange::nameFault(table.name);
    if (!fault.isEmpty())
        return at(kName, fault);

    const QJsonValue formula = object.value(kFormula);
    // Missing and null both pass as an empty formula, which is guessed from the rows at the end if
    // the table is not weighted.
    if (!formula.isUndefined() && !formula.isNull() && !formula.isString())
        return at(kFormula, QStringLiteral("not a text"));
    table.formula = formula.toString().trimmed();
    fault = Exchange::formulaFault(table.formula);
    if (!fault.isEmpty())
        return at(kFormula, fault);

    const QJsonValue replacement = object.value(kReplacement);
    if (!replacement.isUndefined() && !replacement.isNull() && !replacement.isBool())
        return at(kReplacement, QStringLiteral("not true or false"));
    // A table drawn without replacement is a deck; where the field is missing or null, it is not
    // one.
    table.deck = replacement.isBool() && !replacement.toBool();

    const QJsonValue flags = object.value(kFlags);
    // Qt gives an empty object or false for a value of another kind, so unexpected flags are
    // ignored and not refused.
    const QJsonValue ours = flags.toObject().value(QString::fromLatin1(kFlagScope));
    const bool flaggedWeighted = ours.toObject().value(kWeighted).toBool();

    // Missing or null results make a table without rows, not an error.
    const QJsonValue resultsValue = object.value(kResults);
    if (!resultsValue.isUndefined() && !resultsValue.isNull() && !resultsValue.isArray())
        return at(kResults, QStringLiteral("not a list"));
    const QJsonArray array = resultsValue.toArray();
    if (array.size() > kMaxRows)
        return at(kResults, QStringLiteral("more than %1 results").arg(kMaxRows));
    QList<Result> results;
    results.reserve(array.size());
    for (qsizetype k = 0; k < array.size(); ++k) {
        const QString here = QStringLiteral("results[%1]").arg(k);
        if (!array.at(k).isObject())
            return at(here, QStringLiteral("not a result object"));
        // From here to the end of the loop `object` is the result, hiding the table's object of
        // the same name.
        const QJsonObject object = array.at(k).toObject();
        Result result;
        const QJsonValue type = object.value(kType);
        const std::optional<QString> text = resultText(object);
        // Text is taken whatever the type. Without it, another type is refused, and so is a "text"
        // that is not a string; a text result whose "text" is missing or null becomes an empty
        // row.
        if (text) {
            result.text = *text;
        } else if (!isTextType(type)) {
            return at(here + QLatin1Char('.') + kType,
                      QStringLiteral("a result of another type than text, with no text or name to read"));
        } else if (!object.value(kText).isUndefined() && !object.value(kText).isNull()) {
            return at(here + QLatin1Char('.') + kText, QStringLiteral("not a text"));
        }
        fault = Exchange::textFault(result.text);
        if (!fault.isEmpty())
            return at(here + QLatin1Char('.') + kText, fault);

        const QJsonValue range = object.value(kRange);
        // A value that is not a list gives an empty array here, so the size test catches it as
        // well.
        const QJsonArray pair = range.toArray();
        if (pair.size() != 2)
            return at(here + QLatin1Char('.') + kRange,
                      range.isUndefined() ? QStringLiteral("missing") : QStringLiteral("not two whole numbers"));
        const std::optional<int> low = Exchange::wholeNumber(pair.at(0));
        const std::optional<int> high = Exchange::wholeNumber(pair.at(1));
        if (!low.has_value() || !high.has_value())
            return at(here + QLatin1Char('.') + kRange, QStringLiteral("not two whole numbers"));
        result.low = low.value();
        result.high = high.value();
        if (result.high < result.low)
            return at(here + QLatin1Char('.') + kRange, QStringLiteral("ends below its start"));

        const QJsonValue weight = object.value(kWeight);
        if (!weight.isUndefined() && !weight.isNull()) {
            const std::optional<int> whole = Exchange::wholeNumber(weight);
            // A weight of 0 passes unless the table is flagged as weighted. looksWeighted() then
            // says no, so the row keeps its range and the weight is dropped.
            if (!whole || *whole < 0)
                return at(here + QLatin1Char('.') + kWeight, QStringLiteral("not a whole number, 0 or more"));
            result.weight = *whole;
        }
        if (flaggedWeighted && result.weight < 1)
            return at(here + QLatin1Char('.') + kWeight, QStringLiteral("a weight must be 1 or more"));
        results << result;
    }

    // The flag decides first; without it, the ranges and the formula have to show it.
    table.weighted = flaggedWeighted || looksWeighted(results, table.formula);
    qint64 total = 0;
    for (const Result& result : results)
        total += result.weight;
    // write() turns the weights into ranges that end at this total, and wholeNumber() refuses a
    // range end beyond int when they are read back.
    if (table.weighted && total > std::numeric_limits<int>::max())
        return at(kResults, QStringLiteral("the weights add up to more than %1").arg(std::numeric_limits<int>::max()));
    // A weighted table keeps no formula; write() makes a new one from the total of its weights.
    if (table.weighted)
        table.formula.clear();
    for (const Result& result : results) {
        Row row;
        row.text = result.text;
        if (table.weighted) {
            row.weight = result.weight;
        } else {
            row.low = result.low;
            row.high = result.high;
        }
        table.rows << row;
    }
    // Has to follow the loop above, since the guess is made from the finished rows.
    if (!table.weighted && table.formula.isEmpty())
        table.formula = guessFormula(table.rows);
    return {};
}
} // namespace

Imported read(const QString& text)
{
    QString error;
    const QJsonDocument document = Exchange::parseJson(text, &error);
    if (!error.isEmpty())
        return Exchange::failed(error);
    Imported imported;
    // A table object may stand alone or in a list. In a list, one faulty table fails the whole
    // import, because `one` is returned and the tables read before it are dropped.
    if (document.isObject()) {
        ExchangedTable table;
        const Imported one = readTable(document.object(), QString(), table);
        if (!one.ok())
            return one;
        imported.tables << table;
        return imported;
    }
    if (!document.isArray())
        return Exchange::failed(QStringLiteral("the file: neither a table object nor a list of them"));
    const QJsonArray array = document.array();
    if (array.isEmpty())
        return Exchange::failed(QStringLiteral("the file: an empty list, no table"));
    for (qsizetype k = 0; k < array.size(); ++k) {
        ExchangedTable table;
        const Imported one = readTable(array.at(k), QStringLiteral("tables[%1]").arg(k), table);
        if (!one.ok())
            return one;
        imported.tables << table;
    }
    return imported;
}

QByteArray write(const QList<ExchangedTable>& tables)
{
    QJsonArray array;
    for (const ExchangedTable& exchanged : tables) {
        const Table& table = exchanged.table;
        QJsonArray results;
        // The sum of the weights written so far. Weights 2 and 3 give the ranges [1, 2] and [3, 5]
        // and the formula "1d5", so it grows only after the row's range is written.
        qint64 total = 0;
        for (const Row& row : table.rows) {
            QJsonObject result;
            result.insert(kType, kTextType);
            result.insert(kText, row.text);
            if (table.weighted) {
                // Weights written as the running sum's ranges, rolled by 1dTOTAL.
                result.insert(kRange, QJsonArray{double(total + 1), double(total + row.weight)});
                result.insert(kWeight, row.weight);
                total += row.weight;
            } else {
                result.insert(kRange, QJsonArray{row.low, row.high});
                // A weight of 1 on each row keeps looksWeighted() from taking a ranged table for a
                // weighted one when it is read back.
                result.insert(kWeight, 1);
            }
            result.insert(kDrawn, false);
            results.append(result);
        }
        QJsonObject object;
        object.insert(kName, table.name);
        object.insert(kDescription, QString());
        // A weighted table without rows gets an empty formula, as "1d0" would be no roll.
        object.insert(kFormula,
                      table.weighted ? (total > 0 ? QStringLiteral("1d%1").arg(total) : QString()) : table.formula);
        object.insert(kReplacement, !table.deck);
        object.insert(QStringLiteral("displayRoll"), true);
        object.insert(kResults, results);
        QJsonObject flags;
        // Needed besides the ranges: when the weights are all 1, looksWeighted() cannot tell the
        // table from a ranged one.
        if (table.weighted)
            flags.insert(QString::fromLatin1(kFlagScope), QJsonObject{{kWeighted, true}});
        object.insert(kFlags, flags);
        array.append(object);
    }
    // One table is written as a bare object and another number as a list; read() takes both forms,
    // but refuses the empty list that no tables give.
    if (array.size() == 1)
        return QJsonDocument(array.first().toObject()).toJson(QJsonDocument::Indented);
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
} // namespace Tables::Foundry
