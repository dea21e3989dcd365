// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Damage made real in a closed SQLite file: garbage written over its pages.
namespace DamagedPages {
/// The leaf pages of table or index `object` in the file at `path`, left to
/// right, and the file's page size; read by SQLite's dbstat table.
inline QList<int> leaves(const QString& path, const QString& object, int* pageSize)
{
    QList<int> pages;
    const QString name = QStringLiteral("damaged-pages");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA page_size")) && query.next())
                *pageSize = query.value(0).toInt();
            query.prepare(
                QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path"));
            query.addBindValue(object);
            if (query.exec())
                while (query.next())
                    pages << query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return pages;
}

/// Writes garbage over page `page` (counted from 1) of the closed file at `path`.
inline bool damage(const QString& path, int page, int pageSize)
{
    QFile file(path);
    if (page < 1 || pageSize <= 0 || !file.open(QIODevice::ReadWrite) || !file.seek(qint64(page - 1) * pageSize))
        return false;
    QByteArray garbage;
    for (int k = 0; k < pageSize; ++k)
        garbage.append(static_cast<char>((k * 91 + 17) % 251));
    return file.write(garbage) == pageSize;
}
} // namespace DamagedPages
