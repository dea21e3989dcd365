// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// Helpers every tool's log entry shares: its values as compact JSON, numbers
// read from the texts a window showed, and text laid out on lines.
namespace LogFields {
/// `object` as compact JSON text, the form an entry's values are kept in.
QString compact(const QJsonObject& object);

/// The number a shown text stands for (read as the windows read numbers); 0
/// for a text that is none.
double number(const QString& text);

/// `text` on one line: each line break ("\r\n", "\r" or "\n") becomes one
/// space; every other character stays as it is.
QString oneLine(QString text);

/// `text` split at its line breaks ("\r\n", "\r" or "\n").
QStringList lines(const QString& text);
} // namespace LogFields
