// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tables/TableEdit.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

/// The rows of the table being edited, as the game master reads and types
/// them: each row's range (or weight) and text, links by name. What was typed
/// is kept as typed until the table is saved, which reads it.
class TableRowsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Range, Text, ColumnCount };

    using EditRow = Tables::EditedRow;

    explicit TableRowsModel(QObject* parent = nullptr);

    void setRows(const QList<EditRow>& rows, bool weighted);
    const QList<EditRow>& rows() const { return m_rows; }
    void setWeighted(bool weighted);
    /// Which columns take typing; both do unless told otherwise.
    void setEditable(bool range, bool text);
    /// Rows that carry a rule: shown, never typed over, and said to be so.
    void setLockedRows(const QList<int>& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

signals:
    void edited();

private:
    QList<EditRow> m_rows;
    bool m_weighted = false;
    bool m_rangeEditable = true;
    bool m_textEditable = true;
    QList<int> m_locked;
};
