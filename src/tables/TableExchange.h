// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/OwnTable.h"

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// What the table files of every format are read into and written from, and
// the checks every reader makes. TableFormats.h is the front.

namespace Tables {
enum class Format { Csv, Markdown, Foundry, Json };

/// A table as a file holds it: row texts with their links by name.
struct ExchangedTable
{
    Table table;                     // an id only where the format keeps one (our JSON); else empty
    QHash<QString, QString> linkIds; // a linked table's name -> its id, where the file knows it (our JSON)

    friend bool operator==(const ExchangedTable&, const ExchangedTable&) = default;
};

/// What an import gives: every table of the file, or none and why.
struct Imported
{
    QList<ExchangedTable> tables;
    QString error; // one line naming the place: "line 12: ...", "tables[2].results[4].range: ..."

    bool ok() const { return error.isEmpty(); }
};

namespace Exchange {
/// The file's text: UTF-8 (a BOM allowed) within kMaxImportBytes, or an
/// error naming the line and byte offset of the first byte that is no UTF-8.
struct Decoded
{
    QString text;
    QString error;
};
Decoded decode(const QByteArray& bytes);

/// Why a name read from a file cannot be kept, or empty: empty, longer than
/// kMaxNameLength or holding a control character. Names longer than the
/// limit are refused, not cut.
QString nameFault(const QString& name);

/// Why a row text read from a file cannot be kept (longer than
/// kMaxTextLength), or empty.
QString textFault(const QString& text);

/// Why a formula read from a file cannot be kept (longer than kMaxNameLength,
/// or holding a control character), or empty.
QString formulaFault(const QString& formula);

/// A table name made from a file's base name: control characters dropped,
/// cut to kMaxNameLength; "Table" when nothing is left.
QString nameFromSource(const QString& sourceName);

/// The JSON document of `text`, or an error naming the line ("line 3: ...").
QJsonDocument parseJson(const QString& text, QString* error);

/// A JSON number that is a whole number within int, or nothing.
std::optional<int> wholeNumber(const QJsonValue& value);

/// `text` as an error quotes it: in double quotes, on one line, at most 40
/// characters.
QString quoted(const QString& text);

/// One line of a text, without its line ending.
struct TextLine
{
    int number = 0; // from 1
    QString text;
};

/// Every line of `text`, blank ones too. Lines end at LF, CRLF or a CR
/// alone, so no line holds a line break.
QList<TextLine> textLines(const QString& text);

/// An import that failed with `error`.
Imported failed(const QString& error);
} // namespace Exchange
} // namespace Tables
