// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log/LogEntry.h"

#include <QAbstractTableModel>
#include <QList>

class LogStore;

/// The log's entries that match a filter, newest first, for a table view:
/// time (local), tool, summary. Fetches a page at a time as the view scrolls.
class LogModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Time, Tool, Summary, ColumnCount };
    static constexpr int kPage = 200;

    explicit LogModel(LogStore* store, QObject* parent = nullptr);

    /// Shows the entries matching `filter`, from the newest.
    void setFilter(const LogFilter& filter);
    const LogFilter& filter() const { return m_filter; }
    /// Reads the entries again from the newest, keeping the filter.
    void reload();
    /// Brings the rows up to date with the log, row by row: new entries are
    /// inserted at the top, entries no longer there removed, changed ones
    /// changed, so that a view keeps its selection, its current entry and the
    /// rows it fetched.
    void refresh();
    /// The last error of the store, empty when it answered.
    QString error() const { return m_error; }

    const LogEntry& entry(int row) const { return m_rows.at(row); }
    /// The row of entry `id` among those fetched, -1 when not there.
    int rowOf(qint64 id) const;
    /// Changes the note of the entry in `row` as the store holds it now.
    void setNote(int row, const QString& note);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    LogStore* m_store;
    LogFilter m_filter;
    QList<LogEntry> m_rows;
    bool m_atEnd = true;
    QString m_error;
};
