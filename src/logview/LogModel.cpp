// SPDX-License-Identifier: GPL-3.0-or-later
#include "logview/LogModel.h"

#include "log/LogStore.h"
#include "log/LogTools.h"

LogModel::LogModel(LogStore* store, QObject* parent) : QAbstractTableModel(parent), m_store(store) {}

void LogModel::setFilter(const LogFilter& filter)
{
    m_filter = filter;
    reload();
}

void LogModel::reload()
{
    beginResetModel();
    LogResult result;
    m_rows = m_store->entries(m_filter, 0, kPage, &result);
    m_error = result.error;
    m_atEnd = m_rows.size() < kPage;
    endResetModel();
}

int LogModel::rowOf(qint64 id) const
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).id == id)
            return row;
    return -1;
}

void LogModel::setNote(int row, const QString& note)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].note = note;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int LogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int LogModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const LogEntry& entry = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case Time:
            return entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        case Tool:
            return LogTools::name(entry.tool);
        case Summary:
            return entry.note.isEmpty() ? entry.summary
                                        : entry.summary + QStringLiteral(" (") + entry.note + QLatin1Char(')');
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole && index.column() == Summary)
        return entry.summary;
    return {};
}

QVariant LogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Time:
        return QStringLiteral("Time");
    case Tool:
        return QStringLiteral("Tool");
    case Summary:
        return QStringLiteral("Summary");
    default:
        return {};
    }
}

bool LogModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void LogModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_atEnd || m_rows.isEmpty())
        return;
    LogResult result;
    const QList<LogEntry> more = m_store->entries(m_filter, m_rows.constLast().id, kPage, &result);
    m_error = result.error;
    m_atEnd = more.size() < kPage;
    if (more.isEmpty())
        return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(more.size()) - 1);
    m_rows += more;
    endInsertRows();
}
