// SPDX-License-Identifier: GPL-3.0-or-later
#include "tablesview/TableRowsModel.h"

#include <QFont>

// Holds the edited table's rows as plain strings between TablesWindow and its grid. setRows
// replaces them without an edited signal, while setData, insertRows and removeRows each emit it
// after a change, so a listener can tell the user's edits from a fresh fill. data and flags read
// the locked rows and column switches that setLockedRows and setEditable store. Those two setters
// announce nothing, so they are called before setRows, whose model reset makes the view ask for
// everything again.
TableRowsModel::TableRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TableRowsModel::setRows(const QList<EditRow>& rows, bool weighted)
{
    beginResetModel();
    m_rows = rows;
    m_weighted = weighted;
    endResetModel();
}

void TableRowsModel::setWeighted(bool weighted)
{
    // Switching the kind renames the first column's heading and leaves the typed cells as they
    // are.
    m_weighted = weighted;
    emit headerDataChanged(Qt::Horizontal, Range, Range);
}

int TableRowsModel::rowCount(const QModelIndex& parent) const
{
    // The rows are flat: a valid parent is a cell, and a cell has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TableRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TableRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const EditRow& row = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
        return index.column() == Range ? row.range : row.text;
    if (role == Qt::ToolTipRole && index.column() == Text)
        return m_locked.contains(index.row()) ? QStringLiteral("This row carries a rule: its text stays as it is")
                                              : row.text;
    if (role == Qt::FontRole && m_locked.contains(index.row())) {
        QFont italic;
        italic.setItalic(true);
        return italic;
    }
    return {};
}

QVariant TableRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == Range)
        return m_weighted ? QStringLiteral("Weight") : QStringLiteral("Range");
    return section == Text ? QStringLiteral("Text") : QVariant();
}

void TableRowsModel::setEditable(bool range, bool text)
{
    m_rangeEditable = range;
    m_textEditable = text;
}

void TableRowsModel::setLockedRows(const QList<int>& rows)
{
    m_locked = rows;
}

Qt::ItemFlags TableRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const bool editable =
        !m_locked.contains(index.row()) && (index.column() == Range ? m_rangeEditable : m_textEditable);
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

bool TableRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The check on flags holds for calls from code as well as for typing, so a locked row or a
    // closed column refuses a revert too.
    if (!index.isValid() || role != Qt::EditRole || index.row() >= m_rows.size() ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    EditRow& row = m_rows[index.row()];
    QString text = value.toString();
    // A cell is one line: a pasted line break becomes a blank.
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    (index.column() == Range ? row.range : row.text) = text;
    emit dataChanged(index, index);
    emit edited();
    return true;
}

bool TableRowsModel::insertRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || row > m_rows.size() || count < 1)
        return false;
    // The last index is inclusive: two rows put in at 3 are announced as 3 to 4.
    beginInsertRows(parent, row, row + count - 1);
    // A weighted table's new row starts at weight 1, a ranged one with an empty range for the user
    // to fill in.
    for (int i = 0; i < count; ++i)
        m_rows.insert(row, EditRow{m_weighted ? QStringLiteral("1") : QString(), QString()});
    endInsertRows();
    emit edited();
    return true;
}

bool TableRowsModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_rows.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    emit edited();
    return true;
}
