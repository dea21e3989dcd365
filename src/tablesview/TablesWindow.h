// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/OwnWindow.h"
#include "tables/HouseRules.h"
#include "tables/TableEdit.h"
#include "tables/TableRoll.h"
#include "tables/TableStore.h"

#include <QHash>
#include <QList>
#include <QString>

class AniPushButton;
class LogStore;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QSortFilterProxyModel;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class TableRowsModel;

/// The game master's own tables: a list to search, the chosen table's name,
/// formula and rows to edit, and the commands that make, copy, delete,
/// import, export and roll them. Rolls show here and go to the session log.
class TablesWindow : public OwnWindow
{
    Q_OBJECT

public:
    explicit TablesWindow(LogStore* store, QWidget* parent = nullptr);

    /// Opens the window over `from` on the program's log file (or brings the
    /// open one forward): modal when a modal window is up, so that it takes input.
    static void showOver(QWidget* from);
    static TablesWindow* current();

    /// Reads the tables again, as another copy of the program may have changed them.
    void refresh();
    /// The tables as last read, by name.
    QList<Tables::Table> tables() const;
    /// The result the last roll showed, as Copy Results gives it.
    QString results() const { return m_results; }

    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    void fillList();
    void choose(const QString& id);
    void showTable();
    void markEdited();
    /// Saves the table being edited; false (and the problems shown) when it may not be kept.
    bool save();
    /// Before leaving a table with changes: saved, dropped or staying (false).
    bool settleChanges();
    const Tables::StoredTable* stored(const QString& id) const;
    /// The built-in table `id`, or nullptr.
    const Tables::Table* builtIn(const QString& id) const;
    /// The built-in table `id` as the tools use it: with its house texts while its house version is on.
    Tables::Table builtInInUse(const QString& id) const;
    QString currentName() const;
    /// The window's push button named `name`.
    AniPushButton* button(const char* name) const;
    bool saveHouse();
    void cmdMakeHouse_Click();
    void cmdRevertRow_Click();
    void cmdRevertTable_Click();
    void houseOnToggled(bool on);
    QList<Tables::Table> others(const QString& id) const;
    void select(const QString& id);
    void keepNew(Tables::Table table, const QList<Tables::EditedRow>& rows);

    void cmdNew_Click();
    void cmdDuplicate_Click();
    void cmdDelete_Click();
    void cmdPaste_Click();
    void cmdImport_Click();
    void cmdExport_Click();
    void cmdRoll_Click();
    void cmdResetDeck_Click();
    void cmdAddRow_Click();
    void cmdRemoveRow_Click();
    void copyResults();

    Tables::TableStore m_store;
    HouseRules::HouseStore m_houseStore;
    QList<Tables::Table> m_builtIn;                   // the program's own tables, read only
    QHash<QString, HouseRules::HouseVersion> m_house; // house versions by built-in table id
    QList<Tables::StoredTable> m_tables;
    QString m_current; // the id of the table shown, empty when none
    bool m_edited = false;
    bool m_filling = false;
    QString m_results;

    QLineEdit* m_find;
    QStandardItemModel* m_list;
    QSortFilterProxyModel* m_filter;
    QListView* m_listView;
    QLineEdit* m_name;
    QComboBox* m_kind;
    QLineEdit* m_formula;
    QCheckBox* m_deck;
    TableRowsModel* m_rows;
    QTableView* m_rowsView;
    QLabel* m_problems;
    QSpinBox* m_modifier;
    QLabel* m_deckLeft;
    QPlainTextEdit* m_result;
    QWidget* m_editor;
    QWidget* m_housePane;
    QCheckBox* m_houseOn;
};
