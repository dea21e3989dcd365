// SPDX-License-Identifier: GPL-3.0-or-later
#include "tablesview/TablesWindow.h"

#include "app/AniPushButton.h"
#include "app/Messages.h"
#include "app/PrintDialogs.h"
#include "app/RandomSource.h"
#include "critical/CriticalWindow.h"
#include "critical/EffectGrading.h"
#include "log/LogStore.h"
#include "log/SessionLog.h"
#include "tables/TableCheck.h"
#include "tables/TableEdit.h"
#include "tables/TableFormats.h"
#include "tables/TableImport.h"
#include "tables/TableLogEntry.h"
#include "tables/TablePaste.h"
#include "tables/TableRange.h"
#include "tablesview/PasteTableDialog.h"
#include "tablesview/TableRowsModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSaveFile>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

using namespace Tables;

namespace {
// Lets the game master find, edit, roll, import and export tables, with stored and built-in ones
// in one list. refresh reads the stores into m_tables and m_house, fillList lists them, and choose
// makes one id current and has showTable fill the fields. Edits stay in the fields, marked by
// m_edited, until save or saveHouse reads them back, so choosing another table, importing or
// closing calls settleChanges first. m_filling is set while code fills the controls, so that their
// signals are not taken for the user's doing.
QPointer<OwnWindow> g_current;

// List items carry their table's id under this role, since the text shown may have a house version
// note added to the name; the heading carries none.
constexpr int kIdRole = Qt::UserRole + 1;
// The largest modifier the roll takes, either way.
constexpr int kMaxModifier = 1000;

// The buddy is what lets the access key in a caption, such as Alt+F for "&Find:", move the focus
// to the control beside it.
QLabel* captionFor(const QString& caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

struct FormatChoice
{
    Format format;
    const char* filter;
};

// Two formats share the ending .json, so a file's name cannot tell them apart: cmdExport_Click
// compares the filter text the dialog hands back with these strings. Each text must therefore stay
// unique.
const FormatChoice kFormats[] = {
    {Format::Json, "Wyrmhold tables (*.json)"},
    {Format::Foundry, "Foundry VTT RollTable (*.json)"},
    {Format::Markdown, "Markdown tables (*.md)"},
    {Format::Csv, "CSV (*.csv)"},
};

// Joins the filters with the separator that Qt's file dialogs expect, in the order of kFormats.
QString filters()
{
    QStringList all;
    for (const FormatChoice& choice : kFormats)
        all << QString::fromUtf8(choice.filter);
    return all.join(QStringLiteral(";;"));
}

QString startFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
} // namespace

// Gives null while no window is open: the QPointer clears itself when the window is destroyed, and
// qobject_cast passes null on.
TablesWindow* TablesWindow::current()
{
    return qobject_cast<TablesWindow*>(g_current);
}

void TablesWindow::showOver(QWidget* from)
{
    showOnce(g_current, from,
             [](QWidget* parent) { return new TablesWindow(&SessionLog::instance().store(), parent); });
}

// Builds the controls, lays them out, connects them and reads the stores last. The order matters:
// refresh leads to showTable, which looks buttons up by object name and uses them at once, so they
// must exist and be named by then. The store must not be null, as it is dereferenced for both
// m_store and m_houseStore.
TablesWindow::TablesWindow(LogStore* store, QWidget* parent)
    : OwnWindow(QStringLiteral("frmTables"), QStringLiteral("Tables"), parent), m_store(*store), m_houseStore(*store),
      m_builtIn(HouseRules::builtInTables()), m_find(new QLineEdit(this)), m_list(new QStandardItemModel(this)),
      m_filter(new QSortFilterProxyModel(this)), m_listView(new QListView(this)), m_name(new QLineEdit(this)),
      m_kind(new QComboBox(this)), m_formula(new QLineEdit(this)),
      m_deck(new QCheckBox(QStringLiteral("Draw without replacement (a dec&k)"), this)),
      m_rows(new TableRowsModel(this)), m_rowsView(new QTableView(this)), m_problems(new QLabel(this)),
      m_modifier(new QSpinBox(this)), m_deckLeft(new QLabel(this)), m_result(new QPlainTextEdit(this)),
      m_editor(new QWidget(this)), m_housePane(new QWidget(this)),
      m_houseOn(new QCheckBox(QStringLiteral("Use the house versi&on"), this))
{
    m_find->setObjectName(QStringLiteral("txtFind"));
    m_find->setAccessibleName(QStringLiteral("Find a table"));
    m_find->setPlaceholderText(QStringLiteral("Words in a table's name"));
    m_find->setClearButtonEnabled(true);
    // The view shows the filtered list, so its indexes belong to m_filter and not to m_list;
    // reading the id through the index itself works for either.
    m_filter->setSourceModel(m_list);
    m_filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_listView->setObjectName(QStringLiteral("lstTables"));
    m_listView->setAccessibleName(QStringLiteral("Tables"));
    m_listView->setModel(m_filter);
    // Several tables can be selected for an export, while the current one alone is shown and
    // edited.
    m_listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setUniformItemSizes(true);

    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_name->setMaxLength(kMaxNameLength);
    m_kind->setObjectName(QStringLiteral("cbKind"));
    m_kind->setAccessibleName(QStringLiteral("Rows by"));
    // The item data is the weighted flag that save reads. showTable sets the kind by position, 0
    // for ranges and 1 for weights, so the order of the two items counts as well.
    m_kind->addItem(QStringLiteral("Range of the formula"), false);
    m_kind->addItem(QStringLiteral("Weight"), true);
    m_formula->setObjectName(QStringLiteral("txtTableFormula"));
    m_formula->setAccessibleName(QStringLiteral("Formula"));
    m_formula->setPlaceholderText(QStringLiteral("Such as 1d20, 2d6 or d%"));
    m_formula->setMaxLength(100);
    m_deck->setObjectName(QStringLiteral("chkDeck"));
    m_deck->setAccessibleName(QStringLiteral("Draw without replacement (a deck)"));

    m_rowsView->setObjectName(QStringLiteral("tblRows"));
    m_rowsView->setAccessibleName(QStringLiteral("Rows"));
    m_rowsView->setModel(m_rows);
    m_rowsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the grid for the next control instead of walking through its cells, so the tab
    // order set below can be followed from the keyboard.
    m_rowsView->setTabKeyNavigation(false);
    m_rowsView->setWordWrap(false);
    // Typing starts an edit at once. Whether a cell takes it is decided by the model's flags, so a
    // built-in table without a house version stays closed.
    m_rowsView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    m_rowsView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_rowsView->horizontalHeader()->setStretchLastSection(true);
    m_rowsView->horizontalHeader()->resizeSection(TableRowsModel::Range, 80);

    m_problems->setObjectName(QStringLiteral("lblProblems"));
    // A problem may quote what the game master typed: as plain text, a stray angle bracket is
    // shown and not read as markup.
    m_problems->setTextFormat(Qt::PlainText);
    m_problems->setWordWrap(true);
    m_problems->hide();

    m_modifier->setObjectName(QStringLiteral("spnModifier"));
    m_modifier->setAccessibleName(QStringLiteral("Modifier"));
    m_modifier->setRange(-kMaxModifier, kMaxModifier);
    m_deckLeft->setObjectName(QStringLiteral("lblDeck"));
    m_deckLeft->setTextFormat(Qt::PlainText);
    m_deckLeft->setWordWrap(true);
    m_deckLeft->hide();
    m_result->setObjectName(QStringLiteral("txtResult"));
    m_result->setAccessibleName(QStringLiteral("Result"));
    m_result->setReadOnly(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // The menu on the result is made of the widget's own actions, here the copy action added
    // further down.
    m_result->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The casts give the braces one element type; the mixed pointer types would not form a list by
    // themselves.
    for (QWidget* control :
         {static_cast<QWidget*>(m_find), static_cast<QWidget*>(m_listView), static_cast<QWidget*>(m_name),
          static_cast<QWidget*>(m_kind), static_cast<QWidget*>(m_formula), static_cast<QWidget*>(m_rowsView),
          static_cast<QWidget*>(m_modifier), static_cast<QWidget*>(m_result)})
        plainControl(control);

    auto* add = redButton(QStringLiteral("cmdNew"), QStringLiteral("&New"), this);
    auto* duplicate = redButton(QStringLiteral("cmdDuplicate"), QStringLiteral("D&uplicate"), this);
    auto* remove = redButton(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), this);
    auto* pasteTable = redButton(QStringLiteral("cmdPaste"), QStringLiteral("&Paste as Table…"), this);
    auto* import = redButton(QStringLiteral("cmdImport"), QStringLiteral("&Import…"), this);
    auto* exportTables = redButton(QStringLiteral("cmdExport"), QStringLiteral("E&xport…"), this);
    auto* addRow = redButton(QStringLiteral("cmdAddRow"), QStringLiteral("&Add Row"), this);
    auto* removeRow = redButton(QStringLiteral("cmdRemoveRow"), QStringLiteral("Remo&ve Row"), this);
    auto* saveButton = redButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), this);
    auto* roll = redButton(QStringLiteral("cmdRoll"), QStringLiteral("&Roll"), this);
    auto* reset = redButton(QStringLiteral("cmdResetDeck"), QStringLiteral("Rese&t Deck"), this);
    auto* close = redButton(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);
    // A built-in table's own commands; shown in place of the row commands, so
    // their access keys may repeat those that a built-in table has no use for.
    auto* makeHouse = redButton(QStringLiteral("cmdMakeHouse"), QStringLiteral("Make &House Version"), this);
    auto* revertRow = redButton(QStringLiteral("cmdRevertRow"), QStringLiteral("Re&vert Row"), this);
    auto* revertTable = redButton(QStringLiteral("cmdRevertTable"), QStringLiteral("Revert &Table"), this);
    m_houseOn->setObjectName(QStringLiteral("chkHouseOn"));
    m_houseOn->setAccessibleName(QStringLiteral("Use the house version"));
    auto* houseLayout = new QGridLayout(m_housePane);
    houseLayout->setContentsMargins(0, 0, 0, 0);
    houseLayout->addWidget(makeHouse, 0, 0);
    houseLayout->addWidget(m_houseOn, 0, 1);
    houseLayout->addWidget(revertRow, 1, 0);
    houseLayout->addWidget(revertTable, 1, 1);
    m_housePane->hide();

    // The list of tables, left.
    auto* listPane = new QWidget(this);
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(captionFor(QStringLiteral("&Find:"), m_find, listPane));
    findRow->addWidget(m_find, 1);
    listLayout->addLayout(findRow);
    listLayout->addWidget(m_listView, 1);
    // Two a row, so that the window fits a small screen.
    auto* listButtons = new QGridLayout;
    listButtons->addWidget(add, 0, 0);
    listButtons->addWidget(duplicate, 0, 1);
    listButtons->addWidget(remove, 1, 0);
    listLayout->addLayout(listButtons);

    // The chosen table, right.
    auto* editorLayout = new QVBoxLayout(m_editor);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(captionFor(QStringLiteral("Na&me:"), m_name, m_editor));
    nameRow->addWidget(m_name, 1);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(captionFor(QStringLiteral("Rows &by:"), m_kind, m_editor));
    kindRow->addWidget(m_kind);
    kindRow->addStretch(1);
    auto* formulaRow = new QHBoxLayout;
    formulaRow->addWidget(captionFor(QStringLiteral("F&ormula:"), m_formula, m_editor));
    formulaRow->addWidget(m_formula, 1);
    editorLayout->addLayout(nameRow);
    editorLayout->addLayout(kindRow);
    editorLayout->addLayout(formulaRow);
    editorLayout->addWidget(m_deck);
    editorLayout->addWidget(captionFor(QStringLiteral("Ro&ws:"), m_rowsView, m_editor));
    editorLayout->addWidget(m_rowsView, 1);
    editorLayout->addWidget(m_problems);
    editorLayout->addWidget(m_housePane);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(addRow);
    rowButtons->addWidget(removeRow);
    rowButtons->addStretch(1);
    rowButtons->addWidget(saveButton);
    editorLayout->addLayout(rowButtons);
    auto* rollRow = new QHBoxLayout;
    rollRow->addWidget(captionFor(QStringLiteral("Modifi&er:"), m_modifier, m_editor));
    rollRow->addWidget(m_modifier);
    rollRow->addWidget(roll);
    rollRow->addWidget(reset);
    rollRow->addStretch(1);
    editorLayout->addLayout(rollRow);
    editorLayout->addWidget(m_deckLeft);
    editorLayout->addWidget(captionFor(QStringLiteral("Resu&lt:"), m_result, m_editor));
    editorLayout->addWidget(m_result, 1);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(listPane);
    splitter->addWidget(m_editor);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);

    auto* buttons = new QHBoxLayout;
    for (AniPushButton* button : {pasteTable, import, exportTables})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(900, 620);

    // The order in which Tab visits the controls. House commands and row commands both stand in
    // it, as Qt passes over those that are hidden for the table shown.
    QWidget* chain[] = {m_find,     m_listView, add,          duplicate,  remove,    m_name,    m_kind,
                        m_formula,  m_deck,     m_rowsView,   makeHouse,  m_houseOn, revertRow, revertTable,
                        addRow,     removeRow,  saveButton,   m_modifier, roll,      reset,     m_result,
                        pasteTable, import,     exportTables, close};
    // Each step ties a pair, so the loop stops one short of the end: 25 controls make 24 pairs.
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        setTabOrder(chain[i], chain[i + 1]);

    auto* copy = new QAction(QStringLiteral("&Copy Results"), this);
    copy->setObjectName(QStringLiteral("actCopyResults"));
    copy->setEnabled(false);
    connect(copy, &QAction::triggered, this, &TablesWindow::copyResults);
    m_result->addAction(copy);
    auto* refreshAction = new QAction(QStringLiteral("Refresh"), this);
    refreshAction->setShortcut(QKeySequence::Refresh);
    connect(refreshAction, &QAction::triggered, this, [this] {
        // Refreshing fills the fields from the store again and would drop what was typed, so it
        // waits for the answer about unsaved changes.
        if (settleChanges())
            refresh();
    });
    // Added to the window itself, the action's shortcut works without a menu or a button.
    addAction(refreshAction);

    connect(m_find, &QLineEdit::textChanged, m_filter, &QSortFilterProxyModel::setFilterFixedString);
    connect(m_listView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        // select and fillList move the current row themselves; m_filling keeps that from being
        // taken for a choice.
        if (m_filling)
            return;
        // The id is copied before settleChanges runs: a save there may refill the list, after
        // which the index no longer points at the row chosen.
        const QString id = index.data(kIdRole).toString();
        if (id == m_current)
            return;
        if (!settleChanges()) {
            // The view has already moved on, so the highlight is put back on the table whose
            // changes are still open.
            select(m_current);
            return;
        }
        choose(id);
    });
    // textEdited is sent for typing and not for setText, so the name and the formula need no
    // m_filling check here. The check box and the kind below also signal changes made by code,
    // hence their checks.
    connect(m_name, &QLineEdit::textEdited, this, &TablesWindow::markEdited);
    connect(m_formula, &QLineEdit::textEdited, this, &TablesWindow::markEdited);
    connect(m_deck, &QCheckBox::toggled, this, [this] {
        if (!m_filling)
            markEdited();
    });
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        const bool weighted = m_kind->currentData().toBool();
        // The formula's text stays in the disabled box, so switching back to ranges before saving
        // finds it again.
        m_formula->setEnabled(!weighted);
        m_rows->setWeighted(weighted);
        markEdited();
    });
    connect(m_rows, &TableRowsModel::edited, this, &TablesWindow::markEdited);
    connect(add, &AniPushButton::clicked, this, &TablesWindow::cmdNew_Click);
    connect(duplicate, &AniPushButton::clicked, this, &TablesWindow::cmdDuplicate_Click);
    connect(remove, &AniPushButton::clicked, this, &TablesWindow::cmdDelete_Click);
    connect(pasteTable, &AniPushButton::clicked, this, &TablesWindow::cmdPaste_Click);
    connect(import, &AniPushButton::clicked, this, &TablesWindow::cmdImport_Click);
    connect(exportTables, &AniPushButton::clicked, this, &TablesWindow::cmdExport_Click);
    connect(addRow, &AniPushButton::clicked, this, &TablesWindow::cmdAddRow_Click);
    connect(removeRow, &AniPushButton::clicked, this, &TablesWindow::cmdRemoveRow_Click);
    connect(saveButton, &AniPushButton::clicked, this, [this] { save(); });
    connect(roll, &AniPushButton::clicked, this, &TablesWindow::cmdRoll_Click);
    connect(reset, &AniPushButton::clicked, this, &TablesWindow::cmdResetDeck_Click);
    // reject ends in done, where unsaved changes are settled before the window closes.
    connect(close, &AniPushButton::clicked, this, &QDialog::reject);
    connect(makeHouse, &AniPushButton::clicked, this, &TablesWindow::cmdMakeHouse_Click);
    connect(revertRow, &AniPushButton::clicked, this, &TablesWindow::cmdRevertRow_Click);
    connect(revertTable, &AniPushButton::clicked, this, &TablesWindow::cmdRevertTable_Click);
    connect(m_houseOn, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            houseOnToggled(on);
    });
    // The copy action follows the text, so it stays off until a roll has put something in the box.
    connect(m_result, &QPlainTextEdit::textChanged, this,
            [this, copy] { copy->setEnabled(!m_result->toPlainText().isEmpty()); });

    refresh();
}

void TablesWindow::done(int result)
{
    // Returning without calling the base class keeps the window open, which is what a cancelled
    // question or a refused save needs.
    if (!settleChanges())
        return;
    OwnWindow::done(result);
}

// Pending edits hold the refresh back, since it would overwrite the fields. Closing a message box
// can activate the window too, so m_tables may be replaced while a command that asked a question
// is still running.
bool TablesWindow::event(QEvent* event)
{
    // Back in the window: another copy of the program may have changed the tables.
    if (event->type() == QEvent::WindowActivate && !m_edited && isVisible())
        refresh();
    return OwnWindow::event(event);
}

// Rereads both stores and shows the result, keeping the current table where it still exists.
// m_tables is replaced here, so a pointer taken from stored() before the call must not be used
// after it. A failed read leaves the list and the fields as they were and puts the error beneath
// the rows.
void TablesWindow::refresh()
{
    LogResult result;
    int unreadable = 0;
    QList<StoredTable> read = m_store.load(&result, &unreadable);
    if (!result.ok()) {
        m_problems->setText(QStringLiteral("The tables could not be read: %1").arg(result.error));
        m_problems->setAccessibleName(m_problems->text());
        m_problems->show();
        return;
    }
    // A new table being written stays in the list until it is saved or dropped.
    for (const StoredTable& table : std::as_const(m_tables))
        if (m_edited && table.revision == 0 && table.table.id == m_current)
            read.append(table);
    QHash<QString, HouseRules::HouseVersion> house;
    for (const HouseRules::HouseVersion& version : m_houseStore.load())
        house.insert(version.table, version);
    // Unchanged, the list stays as it is, with its selection and scrolling.
    const auto revisions = [](const QList<StoredTable>& tables) {
        // The list is refilled when an id, a revision or the order differs; names and rows are not
        // compared one by one.
        QList<std::pair<QString, qint64>> all;
        for (const StoredTable& table : tables)
            all.append({table.table.id, table.revision});
        return all;
    };
    // On a first call with an empty store, the old and new lists are both empty and compare equal.
    // The row count of 0 is what still gets the built-in tables listed; after that, the heading
    // alone keeps the count above 0.
    const bool same = revisions(read) == revisions(m_tables) && house == m_house && m_list->rowCount() > 0;
    m_tables = std::move(read);
    m_house = std::move(house);
    if (!same)
        fillList();
    // Without pending edits the table is shown again even if the list stayed, so a newly read
    // count of drawn rows reaches the window. If the current id is gone, the first stored table
    // takes its place, or none. With edits pending the highlight alone is restored and the fields
    // keep what was typed.
    if (!m_edited)
        choose(stored(m_current) || builtIn(m_current)
                   ? m_current
                   : (m_tables.isEmpty() ? QString() : m_tables.constFirst().table.id));
    else
        select(m_current);
}

// Clearing the model also drops the current row and the selection, so callers follow up with
// select or choose. m_filling is held throughout to keep those changes from the handler that
// chooses tables.
void TablesWindow::fillList()
{
    m_filling = true;
    m_list->clear();
    for (const StoredTable& stored : std::as_const(m_tables)) {
        auto* item = new QStandardItem(stored.table.name);
        item->setData(stored.table.id, kIdRole);
        item->setEditable(false);
        m_list->appendRow(item);
    }
    // The program's own tables after the game master's, under a heading that cannot be chosen.
    auto* heading = new QStandardItem(QStringLiteral("Built in"));
    heading->setFlags(Qt::NoItemFlags);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    m_list->appendRow(heading);
    for (const Table& table : std::as_const(m_builtIn)) {
        QString name = table.name;
        // A house version that is switched off is still noted, as its texts are kept and can be
        // edited.
        if (const auto house = m_house.constFind(table.id); house != m_house.cend())
            name += house->on ? QStringLiteral(" (house version)") : QStringLiteral(" (house version, off)");
        auto* item = new QStandardItem(name);
        item->setData(table.id, kIdRole);
        item->setEditable(false);
        m_list->appendRow(item);
    }
    m_filling = false;
}

// Finds a button by the object name given in the constructor, so both spellings must agree; an
// unknown name gives null.
AniPushButton* TablesWindow::button(const char* name) const
{
    return findChild<AniPushButton*>(QString::fromLatin1(name));
}

const Table* TablesWindow::builtIn(const QString& id) const
{
    return findTable(m_builtIn, id);
}

// Gives the texts that a roll or a duplicate uses: a house version counts here while it is
// switched on, whereas showTable and cmdExport_Click take its texts either way. An unknown id
// gives an empty table, which cmdDuplicate_Click recognises by its empty id.
Table TablesWindow::builtInInUse(const QString& id) const
{
    const Table* table = builtIn(id);
    if (!table)
        return {};
    const auto house = m_house.constFind(id);
    return house != m_house.cend() && house->on ? HouseRules::withHouseTexts(*table, *house) : *table;
}

QString TablesWindow::currentName() const
{
    if (const StoredTable* own = stored(m_current))
        return own->table.name;
    const Table* table = builtIn(m_current);
    return table ? table->name : QString();
}

// Copies the tables without their revisions and drawn rows. A new table not yet saved is among
// them, so its name counts as taken when freeName looks for another.
QList<Table> TablesWindow::tables() const
{
    QList<Table> all;
    all.reserve(m_tables.size());
    for (const StoredTable& stored : m_tables)
        all.append(stored.table);
    return all;
}

// The pointer leads into m_tables and holds until that list is appended to, replaced or trimmed.
// Built-in tables are not found here, so null may also mean one of those.
const StoredTable* TablesWindow::stored(const QString& id) const
{
    for (const StoredTable& stored : m_tables)
        if (stored.table.id == id)
            return &stored;
    return nullptr;
}

QList<Table> TablesWindow::others(const QString& id) const
{
    QList<Table> all;
    for (const StoredTable& stored : m_tables)
        if (stored.table.id != id)
            all.append(stored.table);
    return all;
}

// Moves the highlight and leaves m_current and the fields as they are. A table hidden by the
// search is not found and the highlight stays where it was, which is why keepNew and an import
// clear the search first.
void TablesWindow::select(const QString& id)
{
    m_filling = true;
    for (int row = 0; row < m_filter->rowCount(); ++row) {
        const QModelIndex index = m_filter->index(row, 0);
        if (index.data(kIdRole).toString() == id) {
            m_listView->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            m_listView->scrollTo(index);
            break;
        }
    }
    m_filling = false;
}

// Clears m_edited without asking, and showTable then overwrites whatever was typed, so pending
// changes must be dealt with before the call.
void TablesWindow::choose(const QString& id)
{
    m_current = id;
    m_edited = false;
    select(id);
    showTable();
}

// Fills the fields from m_tables, or from m_builtIn and m_house, and sets which commands apply.
// m_filling must be cleared on both ways out: left set, later edits would go unmarked and clicks
// in the list unheeded.
void TablesWindow::showTable()
{
    m_filling = true;
    const Table* fixed = builtIn(m_current);
    for (const char* name : {"cmdAddRow", "cmdRemoveRow"})
        button(name)->setVisible(!fixed);
    m_housePane->setVisible(fixed);
    // A built-in table's name, kind, formula and deck box are shown but closed. For a stored table
    // they open here, and the formula is decided once more below, by kind.
    for (QWidget* own : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_kind), static_cast<QWidget*>(m_formula),
                         static_cast<QWidget*>(m_deck)})
        own->setEnabled(!fixed);
    if (auto* remove = button("cmdDelete"))
        remove->setEnabled(!fixed);
    if (fixed) {
        // A built-in table: its bands and rolls as they are; only a house version's texts take typing.
        const auto house = m_house.constFind(m_current);
        // Here a house version counts whether it is on or off: its texts are shown for editing,
        // and the check box tells whether they are in use.
        const bool hasHouse = house != m_house.cend();
        const Table table = hasHouse ? HouseRules::withHouseTexts(*fixed, *house) : *fixed;
        m_editor->setEnabled(true);
        m_name->setText(table.name);
        m_kind->setCurrentIndex(0);
        m_formula->setText(table.formula);
        m_deck->setChecked(false);
        // The model learns what may be edited before it gets the rows, as the reset in setRows is
        // what makes the view ask again. The ranges stay closed; the texts open once a house
        // version exists.
        m_rows->setEditable(false, hasHouse);
        m_rows->setLockedRows(HouseRules::ruleRows(m_current));
        m_rows->setRows(editedRows(table, {}), false);
        m_problems->clear();
        m_problems->hide();
        m_deckLeft->clear();
        m_deckLeft->setAccessibleName(QString());
        m_deckLeft->hide();
        m_modifier->setEnabled(true);
        button("cmdResetDeck")->setEnabled(false);
        button("cmdMakeHouse")->setEnabled(!hasHouse);
        button("cmdRevertRow")->setEnabled(hasHouse);
        button("cmdRevertTable")->setEnabled(hasHouse);
        button("cmdSave")->setEnabled(hasHouse);
        m_houseOn->setEnabled(hasHouse);
        // Under m_filling this does not reach houseOnToggled, so showing a table writes nothing to
        // the store.
        m_houseOn->setChecked(hasHouse && house->on);
        m_filling = false;
        return;
    }
    // Undoes what a built-in table shown before may have left behind: closed columns and locked
    // row numbers.
    m_rows->setEditable(true, true);
    m_rows->setLockedRows({});
    button("cmdSave")->setEnabled(true);
    const StoredTable* shown = stored(m_current);
    // With no table current the whole pane is disabled, and an empty table clears its fields.
    m_editor->setEnabled(shown != nullptr);
    const Table table = shown ? shown->table : Table{};
    m_name->setText(table.name);
    m_kind->setCurrentIndex(table.weighted ? 1 : 0);
    m_formula->setText(table.formula);
    // The kind's own handler returns early under m_filling, so the formula box has to be switched
    // here.
    m_formula->setEnabled(!table.weighted);
    m_deck->setChecked(table.deck);
    m_rows->setRows(editedRows(table, tables()), table.weighted);
    m_problems->clear();
    m_problems->hide();
    // A deck of 52 rows with 3 drawn reads "49 of 52 rows left in the deck". For other tables the
    // label is emptied and so hidden.
    if (shown && table.deck)
        m_deckLeft->setText(QStringLiteral("%1 of %2 rows left in the deck")
                                .arg(table.rows.size() - shown->drawn.size())
                                .arg(table.rows.size()));
    else
        m_deckLeft->clear();
    m_deckLeft->setAccessibleName(m_deckLeft->text());
    m_deckLeft->setVisible(!m_deckLeft->text().isEmpty());
    m_modifier->setEnabled(!table.deck);
    if (auto* reset = button("cmdResetDeck"))
        reset->setEnabled(table.deck);
    m_filling = false;
}

void TablesWindow::markEdited()
{
    if (m_filling)
        return;
    m_edited = true;
}

// Asks about pending edits and tells whether the caller may go on. True means that there was no
// edited table, or that its changes were saved or discarded. False means Cancel or a refused save,
// and the caller must then leave the fields alone.
bool TablesWindow::settleChanges()
{
    if (!m_edited || (!stored(m_current) && !builtIn(m_current)))
        return true;
    const QMessageBox::StandardButton answer =
        Messages::show(this, {.text = QStringLiteral("Save the changes to \"%1\"?").arg(currentName()),
                              .title = QStringLiteral("Tables"),
                              .icon = QMessageBox::Question,
                              .buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                              .defaultButton = QMessageBox::Save});
    if (answer == QMessageBox::Save)
        return save();
    if (answer == QMessageBox::Discard) {
        m_edited = false;
        // Revision 0 marks a table that was never stored, so there is no earlier state to go back
        // to: its entry leaves m_tables and the first one left is shown. For other tables
        // showTable brings the held state back.
        if (stored(m_current) && stored(m_current)->revision == 0) {
            // A new table never saved: gone.
            m_tables.removeIf([this](const StoredTable& table) { return table.table.id == m_current; });
            fillList();
            choose(m_tables.isEmpty() ? QString() : m_tables.constFirst().table.id);
        } else {
            showTable();
        }
        return true;
    }
    return false;
}

// Reads the fields into a copy of the held table, has readEdited check the rows, and stores the
// result. Until the store accepts it, m_tables and m_edited stay as they are, so after a refusal
// the typed text is still there to be corrected. A built-in table goes to saveHouse instead.
bool TablesWindow::save()
{
    if (builtIn(m_current))
        return saveHouse();
    const StoredTable* old = stored(m_current);
    if (!old)
        return false;
    Table table = old->table;
    table.name = m_name->text().trimmed();
    table.weighted = m_kind->currentData().toBool();
    // A formula still standing in the box of a weighted table is not kept.
    table.formula = table.weighted ? QString() : m_formula->text().trimmed();
    table.deck = m_deck->isChecked();
    // In the grid a link is a table's name, while the stored text holds @ and the id, so reading
    // the rows back needs the list of tables.
    const Edited edited = readEdited(table, m_rows->rows(), tables());
    if (!edited.problems.isEmpty()) {
        const QStringList lines = problemLines(edited.problems, 12);
        m_problems->setText(lines.join(QLatin1Char('\n')));
        m_problems->setAccessibleName(m_problems->text());
        m_problems->show();
        Messages::show(
            this, {.text = QStringLiteral("\"%1\" cannot be saved:\n%2")
                               .arg(table.name.isEmpty() ? old->table.name : table.name, lines.join(QLatin1Char('\n'))),
                   .title = QStringLiteral("Tables"),
                   .icon = QMessageBox::Warning});
        return false;
    }
    // The copy brings the revision and the drawn rows along, so renaming a deck keeps its draws;
    // they are cleared below if the rows changed or the table is no longer a deck.
    QList<StoredTable> saving{*old};
    saving[0].table = edited.table;
    // A deck whose rows changed starts again.
    if (edited.table.rows != old->table.rows || !edited.table.deck)
        saving[0].drawn.clear();
    const LogResult result = m_store.save(saving);
    if (!result.ok()) {
        Messages::show(this, {.text = QStringLiteral("\"%1\" could not be saved: %2").arg(table.name, result.error),
                              .title = QStringLiteral("Tables"),
                              .icon = QMessageBox::Warning});
        return false;
    }
    // Cleared before refresh, which would otherwise add the unsaved entry of a new table beside
    // the stored one and leave the fields unfilled. Once refresh has run, old points into a list
    // that has been replaced.
    m_edited = false;
    refresh();
    choose(edited.table.id);
    return true;
}

// Puts a new table in the list, current and marked as edited, without storing it. Its entry in
// m_tables has no rows until save reads them from the model, so discarding the table only means
// dropping that entry.
void TablesWindow::keepNew(Table table, const QList<EditedRow>& rows)
{
    if (!settleChanges())
        return;
    // A new table is kept once it is saved, and so once it passes its checks.
    table.id = newId();
    table.name = freeName(table.name, tables());
    table.rows.clear();
    m_tables.append({.table = table, .revision = 0, .drawn = {}});
    // A search still in the box could hide the new row, and choose would not find it to highlight.
    m_find->clear();
    fillList();
    choose(table.id);
    m_filling = true;
    // The rows go in after choose, because showTable has just filled the model from the entry
    // without rows.
    m_rows->setRows(rows, table.weighted);
    m_filling = false;
    // choose has cleared the mark; set again, it makes settleChanges ask about the new table even
    // if nothing more is typed.
    m_edited = true;
    m_name->setFocus();
}

// The six rows cover 1 to 6, the whole span of 1d6, so a new table begins with one row for each
// result of its formula.
void TablesWindow::cmdNew_Click()
{
    Table table;
    table.name = QStringLiteral("New table");
    table.formula = QStringLiteral("1d6");
    QList<EditedRow> rows;
    for (int i = 1; i <= 6; ++i)
        rows.append({QString::number(i), QStringLiteral("Result %1").arg(i)});
    keepNew(table, rows);
    m_name->selectAll();
}

void TablesWindow::cmdDuplicate_Click()
{
    if (!settleChanges())
        return;
    const StoredTable* source = stored(m_current);
    // Taken as a copy, since keepNew appends to m_tables and a pointer into that list might not
    // survive it. A built-in table is duplicated with its house texts if they are switched on.
    const Table original = source ? source->table : builtInInUse(m_current);
    if (original.id.isEmpty())
        return;
    Table copy = original;
    copy.name = freeName(copy.name + QStringLiteral(" copy"), tables());
    keepNew(copy, editedRows(original, tables()));
}

void TablesWindow::cmdDelete_Click()
{
    const StoredTable* doomed = stored(m_current);
    if (!doomed)
        return;
    // Name and id are copied because closing the question below may refresh the window and replace
    // the list that doomed points into.
    const QString name = doomed->table.name;
    const QString id = doomed->table.id;
    // A table that others link to stays until those links are gone: a broken
    // link would otherwise be met mid-session.
    QStringList linking;
    // A table's links to itself do not hold it back, as they go with it. Each linking table is
    // named once, however many of its rows carry the link.
    for (const StoredTable& other : std::as_const(m_tables)) {
        if (other.table.id == id)
            continue;
        for (const Row& row : other.table.rows)
            if (row.text.contains(QStringLiteral("@") + id)) {
                linking << other.table.name;
                break;
            }
    }
    if (!linking.isEmpty()) {
        Messages::show(this, {.text = QStringLiteral("\"%1\" cannot be deleted: %2 link to it.")
                                          .arg(name, linking.join(QStringLiteral(", "))),
                              .title = QStringLiteral("Tables"),
                              .icon = QMessageBox::Warning});
        return;
    }
    if (!Messages::confirm(this,
                           QStringLiteral("Delete the table \"%1\"? The rolls it made stay in the log.").arg(name),
                           QStringLiteral("Delete Table")))
        return;
    // The store deletes through save: an empty list to write and one id to remove.
    QList<StoredTable> none;
    const LogResult result = m_store.save(none, {id});
    if (!result.ok()) {
        Messages::show(this, {.text = QStringLiteral("\"%1\" could not be deleted: %2").arg(name, result.error),
                              .title = QStringLiteral("Tables"),
                              .icon = QMessageBox::Warning});
        return;
    }
    // With both cleared, refresh finds no current table and shows the first one left. A mark still
    // set would leave the deleted table's fields standing.
    m_edited = false;
    m_current.clear();
    refresh();
}

void TablesWindow::cmdPaste_Click()
{
    PasteTableDialog dialog(QGuiApplication::clipboard()->text(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const PasteResult pasted = dialog.result();
    Table table;
    // A title that is blank after trimming gives way to a stock name, and a long one is cut to
    // kMaxNameLength, the limit the name box sets for typing.
    table.name =
        pasted.title.trimmed().isEmpty() ? QStringLiteral("Pasted table") : pasted.title.trimmed().left(kMaxNameLength);
    table.weighted = pasted.weighted;
    table.formula = pasted.formula;
    QList<EditedRow> rows;
    // The rows go back to typed form, since keepNew fills the grid with text and save then reads
    // and checks it like anything entered by hand.
    for (const Row& row : pasted.rows)
        rows.append({pasted.weighted ? QString::number(row.weight) : rangeText(row.low, row.high), row.text});
    keepNew(table, rows);
}

// Takes everything from the chosen files or nothing: problems from each file are gathered first,
// and anything is stored only if there are none. Changes are settled at the start because the
// refresh at the end fills the fields again.
void TablesWindow::cmdImport_Click()
{
    if (!settleChanges())
        return;
    const QStringList files = PrintDialogs::openFileNames(
        this, {.title = QStringLiteral("Import Tables"),
               .folder = startFolder(),
               .filter = QStringLiteral("Tables (*.json *.csv *.md *.markdown);;All files (*)"),
               .folderOnly = false});
    if (files.isEmpty())
        return;
    QList<ExchangedTable> imported;
    QStringList errors;
    for (const QString& path : files) {
        QFile file(path);
        const QString shown = QFileInfo(path).fileName();
        // The size is checked before the file is opened, so an oversized one is refused without
        // being read into memory.
        if (QFileInfo(path).size() > kMaxImportBytes) {
            errors
                << QStringLiteral("%1: the file is larger than %2 MB").arg(shown).arg(kMaxImportBytes / (1024 * 1024));
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            errors << QStringLiteral("%1: %2").arg(shown, file.errorString());
            continue;
        }
        const QByteArray bytes = file.read(kMaxImportBytes + 1);
        // formatOf gets the start of the content along with the path, as the ending .json does not
        // tell the two JSON formats apart.
        const Imported read = importTables(bytes, formatOf(path, bytes.left(512)), QFileInfo(path).completeBaseName());
        if (!read.ok())
            errors << QStringLiteral("%1: %2").arg(shown, read.error);
        else
            imported += read.tables;
    }
    // A table under a built-in table's id is a house version of it (our own JSON keeps ids).
    QList<HouseRules::HouseVersion> houses;
    QList<ExchangedTable> own;
    for (const ExchangedTable& exchanged : std::as_const(imported)) {
        if (!HouseRules::builtInTable(exchanged.table.id)) {
            own.append(exchanged);
            continue;
        }
        QString why;
        std::optional<HouseRules::HouseVersion> version = HouseRules::houseVersionFrom(exchanged.table, &why);
        if (!version) {
            errors << why;
            continue;
        }
        // The beginning of the id tells which limit holds: critical texts must pass effectFits,
        // others keep to a length in characters. The keys of texts count rows from 0, so key 4 is
        // reported as row 5.
        const bool critical = version->table.startsWith(QLatin1String("critical/"));
        for (auto it = version->texts.cbegin(); it != version->texts.cend(); ++it)
            if (critical ? !effectFits(it.value()) : it.value().size() > HouseRules::kMaxWeaponTextLength)
                errors << QStringLiteral("\"%1\": row %2: the text would not show whole where the program shows it")
                              .arg(exchanged.table.name)
                              .arg(it.key() + 1);
        // The incoming version takes over the revision of the one now held; where there is none,
        // value gives the revision a new HouseVersion starts with.
        version->revision = m_house.value(version->table).revision;
        houses.append(*version);
    }
    ImportPlan plan;
    // Planning waits until every file was read without a problem. After errors the plan stays
    // empty and the import ends below.
    if (errors.isEmpty()) {
        plan = planImport(own, tables());
        errors = plan.problems;
    }
    const auto refuse = [this](const QString& why) {
        Messages::show(this, {.text = QStringLiteral("Nothing was imported") + why,
                              .title = QStringLiteral("Import Tables"),
                              .icon = QMessageBox::Warning});
    };
    if (!errors.isEmpty()) {
        // Twenty problems show as 15 lines and "… and 5 more", which keeps the message box to a
        // readable height.
        QStringList shown = errors.mid(0, 15);
        if (errors.size() > 15)
            shown << QStringLiteral("… and %1 more").arg(errors.size() - 15);
        refuse(QStringLiteral(":\n") + shown.join(QLatin1Char('\n')));
        return;
    }
    // The house versions and the tables are kept together or not at all.
    QList<StoredTable> saving;
    for (const Table& table : std::as_const(plan.tables))
        saving.append({.table = table, .revision = 0, .drawn = {}});
    const LogResult result = m_houseStore.saveWithTables(houses, saving);
    if (!result.ok()) {
        refuse(QStringLiteral(": ") + result.error);
        return;
    }
    // The rest of the program takes house texts through HouseRules, so it reads them again once
    // versions have changed.
    if (!houses.isEmpty())
        HouseRules::reload();
    // The search is cleared so that the first imported table can be found and highlighted.
    m_find->clear();
    refresh();
    if (!plan.tables.isEmpty())
        choose(plan.tables.constFirst().id);
    // Two tables and three house versions read "2 tables imported. 3 house versions imported.";
    // with house versions alone the sentence about tables is left out.
    QString told = plan.tables.size() == 1 ? QStringLiteral("1 table imported.")
                                           : QStringLiteral("%1 tables imported.").arg(plan.tables.size());
    if (!houses.isEmpty())
        told = plan.tables.isEmpty() ? QStringLiteral("%1 house versions imported.").arg(houses.size())
                                     : told + QStringLiteral(" %1 house versions imported.").arg(houses.size());
    if (!plan.renamed.isEmpty())
        told += QLatin1Char('\n') + plan.renamed.join(QLatin1Char('\n'));
    Messages::inform(this, told);
}

void TablesWindow::cmdExport_Click()
{
    if (!settleChanges())
        return;
    QList<Table> chosen;
    // A stored table goes out as it is. A built-in one goes along if it has a house version, with
    // the house texts even when that is switched off; a selection of other built-in tables leaves
    // the list empty and the command ends quietly.
    for (const QModelIndex& index : m_listView->selectionModel()->selectedIndexes()) {
        const QString id = index.data(kIdRole).toString();
        if (const StoredTable* table = stored(id))
            chosen.append(table->table);
        else if (const Table* fixed = builtIn(id); fixed && m_house.contains(id))
            chosen.append(HouseRules::withHouseTexts(*fixed, m_house.value(id))); // its house version
    }
    if (chosen.isEmpty())
        return;
    const QString proposed =
        QDir(startFolder())
            .filePath(
                fileNameFor(chosen.size() == 1 ? chosen.constFirst().name : QStringLiteral("Tables"), Format::Json));
    QString filter;
    const QString path = PrintDialogs::saveFileName(this,
                                                    {.title = QStringLiteral("Export Tables"),
                                                     .proposedPath = proposed,
                                                     .filter = filters(),
                                                     .suffix = QStringLiteral("json")},
                                                    &filter);
    if (path.isEmpty())
        return;
    // The file's ending gives a first answer, and the filter picked in the dialog overrides it
    // when it is one of kFormats, which settles the two .json formats.
    Format format = formatOf(path, QByteArray());
    for (const FormatChoice& choice : kFormats)
        if (filter == QString::fromUtf8(choice.filter))
            format = choice.format;
    const QList<ExchangedTable> out = forExport(chosen, tables());
    QStringList failed;
    // QSaveFile replaces the target at commit, so a failed or short write leaves an existing file
    // as it was. The chain of conditions stops at the first step that fails, and each failure is
    // gathered so that the other files are still written.
    const auto write = [&failed](const QString& target, const QByteArray& bytes) {
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            failed << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), file.errorString());
    };
    if (format == Format::Csv && out.size() > 1) {
        // CSV holds one table: one file each, beside the one chosen.
        const QDir folder = QFileInfo(path).dir();
        QSet<QString> used;
        for (const ExchangedTable& table : out) {
            // Names that differ only in characters a file name cannot hold get a number.
            const QString name = fileNameFor(table.table.name, Format::Csv);
            QString unique = name;
            // Names are compared case-folded, because some file systems take Loot.csv and loot.csv
            // for one file: after the first, the second becomes "loot (2).csv", and a third of
            // that name would get 3.
            for (int n = 2; used.contains(unique.toCaseFolded()); ++n)
                unique = QStringLiteral("%1 (%2).csv").arg(QFileInfo(name).completeBaseName()).arg(n);
            used.insert(unique.toCaseFolded());
            write(folder.filePath(unique), exportTables({table}, Format::Csv));
        }
    } else {
        write(path, exportTables(out, format));
    }
    if (!failed.isEmpty())
        Messages::show(this,
                       {.text = QStringLiteral("The tables could not be exported:\n") + failed.join(QLatin1Char('\n')),
                        .title = QStringLiteral("Export Tables"),
                        .icon = QMessageBox::Warning});
}

void TablesWindow::cmdRoll_Click()
{
    // A roll uses the held table and not the fields, so pending edits are saved first; if the save
    // is refused, nothing is rolled.
    if (m_edited && !save())
        return;
    if (builtIn(m_current)) {
        // As the tool rolls it, in the texts the tool shows.
        const Table table = builtInInUse(m_current);
        // Through this lookup a built-in table finds itself and no other. rollTable also wants a
        // record of drawn rows, and an empty one serves, as no draws are kept for built-in tables.
        const TableLookup lookup = [&table](const QString& id) { return id == table.id ? &table : nullptr; };
        DrawnRows none;
        const TableResult result = rollTable(table, m_modifier->value(), lookup, none, randomSource());
        m_results = resultLines(result).join(QLatin1Char('\n'));
        m_result->setPlainText(m_results);
        // With a negative row index the result is shown but does not go into the log.
        if (result.row >= 0)
            SessionLog::instance().record(this, TableLog::entry(result, lookup));
        return;
    }
    const StoredTable* rolled = stored(m_current);
    if (!rolled)
        return;
    // lookup holds this list by reference, so the list must live until the log entry has been
    // made.
    const QList<Table> all = tables();
    const TableLookup lookup = [&all](const QString& id) { return findTable(all, id); };
    // Every deck is handed over and not just the table rolled, because rows may link to other
    // tables and the roll may draw from those as well.
    DrawnRows drawn;
    for (const StoredTable& stored : std::as_const(m_tables))
        if (stored.table.deck)
            drawn.insert(stored.table.id, stored.drawn);
    const TableResult result = rollTable(rolled->table, m_modifier->value(), lookup, drawn, randomSource());
    // The decks drawn from keep their drawn rows, across restarts too.
    for (StoredTable& stored : m_tables) {
        // rollTable records new draws in drawn. Decks whose rows did not change are passed over,
        // so the store is written for those that were drawn from.
        if (!stored.table.deck || drawn.value(stored.table.id) == stored.drawn)
            continue;
        stored.drawn = drawn.value(stored.table.id);
        m_store.setDrawn(stored.table.id, stored.drawn);
    }
    const QStringList lines = resultLines(result);
    m_results = lines.join(QLatin1Char('\n'));
    m_result->setPlainText(m_results);
    if (result.row >= 0)
        SessionLog::instance().record(this, TableLog::entry(result, lookup));
    // What a deck has left; the rows shown stay as they are.
    if (const StoredTable* deck = stored(m_current); deck && deck->table.deck) {
        m_deckLeft->setText(QStringLiteral("%1 of %2 rows left in the deck")
                                .arg(deck->table.rows.size() - deck->drawn.size())
                                .arg(deck->table.rows.size()));
        m_deckLeft->setAccessibleName(m_deckLeft->text());
    }
}

void TablesWindow::cmdResetDeck_Click()
{
    for (StoredTable& stored : m_tables) {
        // The held table's flag decides here, not the check box, so a deck that was ticked but not
        // yet saved is passed over.
        if (stored.table.id != m_current || !stored.table.deck)
            continue;
        stored.drawn.clear();
        const LogResult result = m_store.setDrawn(stored.table.id, {});
        if (!result.ok())
            Messages::show(this, {.text = QStringLiteral("The deck could not be reset: %1").arg(result.error),
                                  .title = QStringLiteral("Tables"),
                                  .icon = QMessageBox::Warning});
    }
    // With edits pending the fields are left alone, as showTable would overwrite them with the
    // held table.
    if (!m_edited)
        showTable();
}

void TablesWindow::cmdAddRow_Click()
{
    // With the row at index 2 current, the new one goes in at 3, just beneath it; with none
    // current it goes to the end.
    const int at = m_rowsView->currentIndex().isValid() ? m_rowsView->currentIndex().row() + 1 : m_rows->rowCount();
    m_rows->insertRows(at, 1);
    m_rowsView->setCurrentIndex(m_rows->index(at, TableRowsModel::Range));
    m_rowsView->setFocus();
}

void TablesWindow::cmdRemoveRow_Click()
{
    QList<int> rows;
    for (const QModelIndex& index : m_rowsView->selectionModel()->selectedRows())
        rows << index.row();
    // Without a selected row, the row of the current cell is taken.
    if (rows.isEmpty() && m_rowsView->currentIndex().isValid())
        rows << m_rowsView->currentIndex().row();
    // Rows go from the bottom up, so that a removal does not shift those still to come: with 1 and
    // 4 chosen, taking 1 first would leave the old row 4 at 3.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : std::as_const(rows))
        m_rows->removeRows(row, 1);
}

// Stores the texts that differ from the built-in ones and gathers the refusals before giving up,
// so that one message names them together. Grid rows are matched with the built-in rows by
// position, which relies on the commands to add and remove rows being hidden for a built-in table.
bool TablesWindow::saveHouse()
{
    const Table* fixed = builtIn(m_current);
    if (!fixed || !m_house.contains(m_current))
        return false;
    HouseRules::HouseVersion version = m_house.value(m_current);
    // The texts are gathered anew from the grid: one put back to the built-in wording is skipped
    // below and so drops out of the version. The rest of the version, such as its switch, is
    // carried over.
    version.texts.clear();
    const bool critical = m_current.startsWith(QLatin1String("critical/"));
    QStringList refused;
    const QList<EditedRow>& rows = m_rows->rows();
    for (int band = 0; band < rows.size() && band < fixed->rows.size(); ++band) {
        const QString text = rows.at(band).text.trimmed();
        if (text.isEmpty()) {
            refused << QStringLiteral("Band %1: the text is empty").arg(band + 1);
            continue;
        }
        if (text == fixed->rows.at(band).text)
            continue;
        if (HouseRules::ruleRows(m_current).contains(band))
            continue; // shown as it is, never typed over
        if (critical && (text.size() > kMaxTextLength || !effectFits(text)))
            refused << QStringLiteral("Band %1: the text would not show whole in the critical-hit window's effect box")
                           .arg(band + 1);
        else if (!critical && text.size() > HouseRules::kMaxWeaponTextLength)
            refused << QStringLiteral("Row %1: the text is longer than the %2 characters a line of the weapon's "
                                      "report takes")
                           .arg(band + 1)
                           .arg(HouseRules::kMaxWeaponTextLength);
        // A refused text lands here too, but it is never stored, since the refusals end the method
        // first.
        version.texts.insert(band, text);
    }
    if (!refused.isEmpty()) {
        m_problems->setText(refused.join(QLatin1Char('\n')));
        m_problems->setAccessibleName(m_problems->text());
        m_problems->show();
        Messages::show(this, {.text = QStringLiteral("The house version of \"%1\" cannot be saved:\n%2")
                                          .arg(fixed->name, refused.join(QLatin1Char('\n'))),
                              .title = QStringLiteral("Tables"),
                              .icon = QMessageBox::Warning});
        return false;
    }
    // A band that now reads milder than the band beneath it is told, not refused: the game master may mean it.
    QStringList warnings;
    const Table shown = HouseRules::withHouseTexts(*fixed, version);
    // Each band is compared with the one beneath, so the loop starts at 1, and pairs with neither
    // text replaced are passed over. With index 3 alone replaced, 3 is read against 2 and 4
    // against 3; the first pair is reported as band 4 against band 3, counting from 1. For other
    // tables the loop does not run.
    for (int band = 1; critical && band < shown.rows.size(); ++band) {
        if (!version.texts.contains(band) && !version.texts.contains(band - 1))
            continue;
        const auto now = EffectGrading::readingsOf(shown.rows.at(band).text);
        const auto below = EffectGrading::readingsOf(shown.rows.at(band - 1).text);
        QStringList eased;
        // The readings are compared armour by armour, and a clause eased for several of them is
        // named once.
        for (std::size_t armour = 0; armour < now.size(); ++armour)
            for (const QString& clause : EffectGrading::easedClauses(now[armour], below[armour]))
                if (!eased.contains(clause))
                    eased << clause;
        if (!eased.isEmpty())
            warnings << QStringLiteral("Band %1 now reads milder than band %2 on %3")
                            .arg(band + 1)
                            .arg(band)
                            .arg(eased.join(QStringLiteral(", ")));
    }
    const LogResult result = m_houseStore.save(version);
    if (!result.ok()) {
        Messages::show(
            this,
            {.text =
                 QStringLiteral("The house version of \"%1\" could not be saved: %2").arg(fixed->name, result.error),
             .title = QStringLiteral("Tables"),
             .icon = QMessageBox::Warning});
        return false;
    }
    // m_house is updated first, as fillList takes the note behind the name from it and showTable
    // the texts.
    m_house.insert(m_current, version);
    HouseRules::reload();
    m_edited = false;
    fillList();
    select(m_current);
    showTable();
    // The warnings go in after showTable, which empties and hides this label.
    if (!warnings.isEmpty()) {
        m_problems->setText(QStringLiteral("Saved. ") + warnings.join(QLatin1Char('\n')));
        m_problems->setAccessibleName(m_problems->text());
        m_problems->show();
    }
    return true;
}

void TablesWindow::cmdMakeHouse_Click()
{
    if (!builtIn(m_current) || m_house.contains(m_current))
        return;
    // The new version holds no replaced texts. That it exists is what makes showTable open the
    // text column and enable saving and reverting.
    HouseRules::HouseVersion version;
    version.table = m_current;
    const LogResult result = m_houseStore.save(version);
    if (!result.ok()) {
        Messages::show(this, {.text = QStringLiteral("The house version could not be made: %1").arg(result.error),
                              .title = QStringLiteral("Tables"),
                              .icon = QMessageBox::Warning});
        return;
    }
    m_house.insert(m_current, version);
    HouseRules::reload();
    fillList();
    select(m_current);
    showTable();
    m_rowsView->setFocus();
}

void TablesWindow::cmdRevertRow_Click()
{
    const Table* fixed = builtIn(m_current);
    const QModelIndex current = m_rowsView->currentIndex();
    if (!fixed || !current.isValid() || current.row() >= fixed->rows.size())
        return;
    // Through setData the change counts as an edit and reaches the store with the next save. It is
    // refused for a rule row and for a table without a house version, as flags closes both.
    m_rows->setData(m_rows->index(current.row(), TableRowsModel::Text), fixed->rows.at(current.row()).text);
}

void TablesWindow::cmdRevertTable_Click()
{
    // The pointer survives the question below even if the window refreshes meanwhile: it leads
    // into m_builtIn, which refresh does not replace.
    const Table* fixed = builtIn(m_current);
    if (!fixed || !m_house.contains(m_current))
        return;
    if (!Messages::confirm(
            this, QStringLiteral("Drop the house version of \"%1\"? Its built-in texts stand again.").arg(fixed->name),
            QStringLiteral("Revert Table")))
        return;
    const LogResult result = m_houseStore.remove(m_current);
    if (!result.ok()) {
        Messages::show(this, {.text = QStringLiteral("The house version could not be dropped: %1").arg(result.error),
                              .title = QStringLiteral("Tables"),
                              .icon = QMessageBox::Warning});
        return;
    }
    m_house.remove(m_current);
    HouseRules::reload();
    // Edits typed over the dropped version go with it; with the mark cleared, no later question
    // offers to save them.
    m_edited = false;
    fillList();
    select(m_current);
    showTable();
}

// Stores the switch together with the texts last saved. Text typed since then is not included:
// after a success it stays in the grid, still marked as edited, because showTable is not called.
void TablesWindow::houseOnToggled(bool on)
{
    if (!m_house.contains(m_current))
        return;
    HouseRules::HouseVersion version = m_house.value(m_current);
    version.on = on;
    const LogResult result = m_houseStore.save(version);
    if (!result.ok()) {
        Messages::show(this, {.text = QStringLiteral("The house version could not be switched: %1").arg(result.error),
                              .title = QStringLiteral("Tables"),
                              .icon = QMessageBox::Warning});
        // The click has already flipped the box; showTable sets it back to what m_house still
        // holds.
        showTable();
        return;
    }
    m_house.insert(m_current, version);
    HouseRules::reload();
    // The list is refilled for the note behind the name, which tells whether the house version is
    // on.
    fillList();
    select(m_current);
}

void TablesWindow::copyResults()
{
    // The whole text of the last roll is copied from m_results, so a partial selection in the box
    // plays no part.
    if (!m_results.isEmpty())
        QGuiApplication::clipboard()->setText(m_results);
}
