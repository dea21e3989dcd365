// SPDX-License-Identifier: GPL-3.0-or-later
#include "logview/LogModel.h"

#include "log/LogStore.h"
#include "log/LogTools.h"

#include <algorithm>

// Holds a window of the store's filtered entries, newest id first, for a table view. reload()
// starts over with one page, fetchMore() adds older pages below the last id held, and refresh()
// merges a new reading into the rows without a reset. All three share m_rows, m_atEnd and m_error.
// Changes to the number of rows must stand between the matching begin and end calls, or the view's
// indexes go wrong. The store is only pointed to and must outlive its use here.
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
    // A short page means the end. A full one of 200 leaves it open, even if nothing follows; the
    // next fetch then comes back empty and settles it.
    m_atEnd = m_rows.size() < kPage;
    endResetModel();
}

namespace {
// A field left out of this comparison would let refresh() keep a row with its old value.
bool sameEntry(const LogEntry& a, const LogEntry& b)
{
    return a.id == b.id && a.time == b.time && a.tool == b.tool && a.summary == b.summary && a.detail == b.detail &&
           a.note == b.note && a.session == b.session && a.data == b.data;
}
} // namespace

void LogModel::refresh()
{
    // Every entry from the oldest row fetched up to the newest, read again; a
    // page more than the rows held leaves room for the entries added since.
    const qint64 oldest = m_rows.isEmpty() ? 0 : m_rows.constLast().id;
    const int limit = static_cast<int>(m_rows.size()) + kPage;
    LogResult result;
    // The lower bound is one less than the oldest id, so that this row is read again too: with 41
    // held last, 40 is passed. Were it missing from the answer, the merge would remove it.
    const QList<LogEntry> now = m_store->entriesBetween(m_filter, oldest > 0 ? oldest - 1 : 0, 0, limit, &result);
    m_error = result.error;
    // The rows stay as they were after a failed reading; merging an empty answer would clear the
    // table.
    if (!result.ok())
        return;
    // Both lists run from the newest id down: walked side by side, each row is
    // kept, changed, inserted or removed in place.
    qsizetype row = 0;
    qsizetype next = 0;
    // Held 9, 7, 5 and read 10, 9, 5: 10 is inserted at row 0, 9 is kept, 7 is removed, 5 is kept.
    while (next < now.size() || row < m_rows.size()) {
        if (row < m_rows.size() && next < now.size() && m_rows.at(row).id == now.at(next).id) {
            if (!sameEntry(m_rows.at(row), now.at(next))) {
                m_rows[row] = now.at(next);
                emit dataChanged(index(static_cast<int>(row), 0), index(static_cast<int>(row), ColumnCount - 1));
            }
            ++row;
            ++next;
        } else if (next < now.size() && (row >= m_rows.size() || now.at(next).id > m_rows.at(row).id)) {
            // A run of new entries goes in as one insertion, up to the first id the model already
            // holds or has passed.
            qsizetype end = next;
            while (end < now.size() && (row >= m_rows.size() || now.at(end).id > m_rows.at(row).id))
                ++end;
            beginInsertRows(QModelIndex(), static_cast<int>(row), static_cast<int>(row + end - next - 1));
            // Blank rows make the room and are filled before endInsertRows(), when the view may
            // read them.
            m_rows.insert(row, end - next, LogEntry());
            std::copy(now.begin() + next, now.begin() + end, m_rows.begin() + row);
            endInsertRows();
            row += end - next;
            next = end;
        } else {
            // Reached when the held id is newer than the next one read, or nothing read is left,
            // so at least one row goes. `row` stays put, as the rows after the gap move up to it.
            qsizetype end = row;
            while (end < m_rows.size() && (next >= now.size() || m_rows.at(end).id > now.at(next).id))
                ++end;
            beginRemoveRows(QModelIndex(), static_cast<int>(row), static_cast<int>(end - 1));
            m_rows.remove(row, end - row);
            endRemoveRows();
        }
    }
    // Cut short by the limit: the rest is fetched again as the view scrolls.
    if (now.size() == limit)
        m_atEnd = false;
    else if (oldest == 0)
        m_atEnd = true;
}

int LogModel::rowOf(qint64 id) const
{
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).id == id)
            return row;
    return -1;
}

// Changes the held copy only and writes nothing to the store. The whole row is reported, since the
// note is shown within the summary.
void LogModel::setNote(int row, const QString& note)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row].note = note;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// A valid parent is a cell, and cells of a table have no children.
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
    // Continues from the last id held, not from a row count, so entries added at the top meanwhile
    // neither repeat nor shift a row.
    const QList<LogEntry> more = m_store->entries(m_filter, m_rows.constLast().id, kPage, &result);
    m_error = result.error;
    // Set before the early return, or an empty page would leave the view asking again.
    m_atEnd = more.size() < kPage;
    if (more.isEmpty())
        return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(more.size()) - 1);
    m_rows += more;
    endInsertRows();
}
