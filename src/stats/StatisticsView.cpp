// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/StatisticsView.h"

#include "stats/StatsChart.h"

#include "app/AniPushButton.h"
#include "app/Messages.h"
#include "app/OwnWindow.h"
#include "app/PrintDialogs.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

// Shows grouped results to the user: a selector picks one group, and a chart, a text of figures
// and a table present it. New results pass through setResults() to setGroups(), which replaces
// m_groups and refills the selector, and then to showGroup(), which hands the chosen group to each
// part. The table model keeps a bare pointer into m_groups, so the parts are given null before
// that list changes. Copying and saving start from currentGroup(), so they follow the selector.
StatsTableModel::StatsTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Stores the pointer without taking ownership: the group must stay in place until another, or
// null, is set. The reset makes attached views drop what they knew of the old rows, whose number
// may differ.
void StatsTableModel::setGroup(const ResultGroup* group)
{
    beginResetModel();
    m_group = group;
    endResetModel();
}

int StatsTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no rows; without a group the table is empty but
    // keeps its columns.
    return parent.isValid() || !m_group ? 0 : static_cast<int>(m_group->distribution.size());
}

int StatsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant StatsTableModel::data(const QModelIndex& index, int role) const
{
    if (!m_group || !index.isValid() || index.row() >= rowCount())
        return {};
    const qsizetype k = index.row();
    // Numbers align right so that their digits line up. A first column whose label is not just its
    // value, such as a range or a word, reads as text and aligns left.
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 && m_group->distribution[k].label != QString::number(m_group->distribution[k].value)
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Screen readers are given the same text as the cell shows.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case 0:
        return m_group->distribution[k].label;
    case 1:
        return QLocale().toString(m_group->observed[k]);
    default:
        return QLocale().toString(m_group->expected(k), 'f', 2);
    }
}

QVariant StatsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0:
        // The first heading names what the group's values are, so it changes with the group; the
        // reset in setGroup() makes the view ask again.
        return m_group ? m_group->axis : QStringLiteral("Value");
    case 1:
        return QStringLiteral("Rolled");
    default:
        return QStringLiteral("Expected");
    }
}

// Builds the widgets, lays them out and connects them, then shows the empty state. The parts live
// as long as the view, which is their parent.
StatisticsView::StatisticsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statisticsView"));

    auto* rollLabel = new QLabel(QStringLiteral("&Roll:"), this);
    m_selector = new QComboBox(this);
    m_selector->setObjectName(QStringLiteral("cboStatRoll"));
    m_selector->setAccessibleName(QStringLiteral("Roll"));
    m_selector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    OwnWindow::plainControl(m_selector);
    // The label's mnemonic moves the focus to its buddy, the selector.
    rollLabel->setBuddy(m_selector);

    m_save = OwnWindow::redButton(QStringLiteral("cmdSaveChart"), QStringLiteral("Save C&hart…"), this);

    m_chart = new StatsChart(this);
    m_chart->setObjectName(QStringLiteral("chtStats"));

    m_figures = new QLabel(this);
    m_figures->setObjectName(QStringLiteral("lblStatFigures"));
    // Lets part of the figures be marked with the mouse, where Copy takes the whole group.
    m_figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_figures->setWordWrap(true);

    m_model = new StatsTableModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tblStatValues"));
    m_table->setAccessibleName(QStringLiteral("Values"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setMinimumWidth(220);
    OwnWindow::plainControl(m_table);

    auto* top = new QHBoxLayout;
    top->addWidget(rollLabel);
    top->addWidget(m_selector, 1);
    top->addStretch();
    top->addWidget(m_save);

    auto* left = new QVBoxLayout;
    left->addWidget(m_chart, 1);
    left->addWidget(m_figures);

    auto* middle = new QHBoxLayout;
    // The chart side takes three parts of the width to the table's one.
    middle->addLayout(left, 3);
    middle->addWidget(m_table, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(middle, 1);

    // Copy and Save Chart by key and on the right-click menu of the whole view.
    auto* copy = new QAction(QStringLiteral("&Copy"), this);
    copy->setShortcuts(QKeySequence::Copy);
    // The shortcut works while the focus is on the view or on any widget within it, and leaves
    // Copy alone elsewhere in the window.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &StatisticsView::copyFigures);
    auto* save = new QAction(QStringLiteral("Save C&hart…"), this);
    connect(save, &QAction::triggered, this, &StatisticsView::saveChart);
    addAction(copy);
    addAction(save);
    // The right-click menu is made from the actions added to the view, so the two calls above
    // decide what it offers and in which order.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // The table would copy just its current cell; here Copy means the figures.
    m_table->setContextMenuPolicy(Qt::NoContextMenu);
    m_table->addAction(copy);

    connect(m_save, &QAbstractButton::clicked, this, &StatisticsView::saveChart);
    // Covers a choice by the user; setGroups() blocks this signal and calls showGroup() itself.
    connect(m_selector, &QComboBox::currentIndexChanged, this, &StatisticsView::showGroup);
    setFocusProxy(m_selector);
    setTabOrder(m_selector, m_save);
    setTabOrder(m_save, m_table);
    // Comes last because it uses the selector, chart, model, label and button made above.
    setGroups({});
}

void StatisticsView::setResults(const QList<LoggedResult>& results)
{
    setGroups(groupResults(results));
}

// Replaces the groups and keeps the user's choice where it can, going by key because the position
// may shift: a roll that was third stays chosen when new groups before it make it fifth. If its
// key is gone, the first group is chosen.
void StatisticsView::setGroups(QList<ResultGroup> groups)
{
    // Read before anything changes, since currentGroup() points into the list about to be
    // replaced.
    const QString chosen = currentGroup() ? currentGroup()->key : QString();
    {
        // Clearing and filling the selector changes its index, which would call showGroup() in the
        // middle of the exchange. The inner block ends the blocking before the call below.
        const QSignalBlocker blocker(m_selector);
        m_chart->setGroup(nullptr);
        m_model->setGroup(nullptr);
        m_groups = std::move(groups);
        m_selector->clear();
        int keep = 0;
        for (qsizetype k = 0; k < m_groups.size(); ++k) {
            m_selector->addItem(m_groups[k].title);
            if (m_groups[k].key == chosen)
                keep = static_cast<int>(k);
        }
        m_selector->setCurrentIndex(m_groups.isEmpty() ? -1 : keep);
    }
    // Called directly, because the signals were blocked and because the same index may now stand
    // for new counts.
    showGroup(m_selector->currentIndex());
}

// The pointer lasts only until the next setGroups(). It is null when nothing is selected, which
// the selector reports as index -1.
const ResultGroup* StatisticsView::currentGroup() const
{
    const int index = m_selector->currentIndex();
    return index >= 0 && index < m_groups.size() ? &m_groups[index] : nullptr;
}

// Brings each part of the view in line with one group, or with none when the index is out of
// range.
void StatisticsView::showGroup(int index)
{
    const ResultGroup* group = index >= 0 && index < m_groups.size() ? &m_groups[index] : nullptr;
    m_chart->setGroup(group);
    m_model->setGroup(group);
    const QString figures = group ? figureLines(*group).join(QLatin1Char('\n')) : QStringLiteral("No results to show");
    m_figures->setText(figures);
    // The chart is a drawing, so assistive tools are given the same figures in words, here and as
    // the chart's description below.
    m_figures->setAccessibleName(figures);
    m_chart->setAccessibleName(group ? QStringLiteral("Chart of %1").arg(group->title) : QStringLiteral("Chart"));
    m_chart->setAccessibleDescription(figures);
    m_save->setEnabled(group != nullptr);
    m_selector->setEnabled(!m_groups.isEmpty());
}

// The text that Copy puts on the clipboard, or an empty string without a group.
QString StatisticsView::figuresText() const
{
    const ResultGroup* group = currentGroup();
    return group ? groupText(*group) : QString();
}

void StatisticsView::copyFigures()
{
    // Without a group the clipboard keeps what it had.
    if (const ResultGroup* group = currentGroup())
        QGuiApplication::clipboard()->setText(groupText(*group));
}

void StatisticsView::saveChart()
{
    const ResultGroup* group = currentGroup();
    // The button is disabled without a group but the menu action is not, so it is checked here as
    // well.
    if (!group)
        return;
    QString name = group->title;
    // Each run of characters outside the set becomes one hyphen, which keeps colons and spaces out
    // of the name: "Dice: 3d6 +3" is proposed as "dice-3d6-+3.png".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9+-]+")), QStringLiteral("-"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    SaveFileRequest request;
    request.title = QStringLiteral("Save Chart");
    request.proposedPath = QDir(folder).filePath(name.toLower() + QStringLiteral(".png"));
    const QString pngFilter = QStringLiteral("PNG images (*.png)");
    const QString svgFilter = QStringLiteral("SVG drawings (*.svg)");
    request.filter = pngFilter + QStringLiteral(";;") + svgFilter;
    request.suffix = QStringLiteral("png");
    QString filter;
    const QString path = PrintDialogs::saveFileName(this, request, &filter);
    // No path means that the dialog was cancelled, so nothing is reported.
    if (path.isEmpty())
        return;
    // The file type chosen in the dialog, which a name typed with either suffix also chooses.
    const QString error = writeChart(path, filter == svgFilter ? ChartFormat::Svg : ChartFormat::Png);
    if (!error.isEmpty())
        Messages::inform(
            this, QStringLiteral("The chart could not be saved to %1: %2").arg(QDir::toNativeSeparators(path), error));
}

// Chooses the format by the suffix, in either case; any suffix but svg, or none, gives a PNG. Like
// the overload below, it returns an empty string on success and the reason otherwise.
QString StatisticsView::writeChart(const QString& path) const
{
    const bool svg = QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    return writeChart(path, svg ? ChartFormat::Svg : ChartFormat::Png);
}

QString StatisticsView::writeChart(const QString& path, ChartFormat format) const
{
    const ResultGroup* group = currentGroup();
    if (!group)
        return QStringLiteral("there is no chart to save");
    // The data goes to a temporary file and replaces the target only at commit(), so a failed save
    // leaves an earlier chart as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    bool written = false;
    if (format == ChartFormat::Svg) {
        written = writeStatsChartSvg(file, *group, kSavedChartSize, m_chart->font());
    } else {
        // The format is named outright, since it comes from the caller and the file name may have
        // another suffix.
        QImageWriter writer(&file, "png");
        written = writer.write(statsChartImage(*group, kSavedChartSize, 1.0, m_chart->font()));
        if (!written) {
            // Drops the temporary file; the target is not touched.
            file.cancelWriting();
            return writer.errorString();
        }
    }
    if (!written) {
        file.cancelWriting();
        return QStringLiteral("the drawing could not be written");
    }
    // Errors held back while writing, or a failure to put the file in place, come to light here,
    // so success is reported only after this.
    if (!file.commit())
        return file.errorString();
    return {};
}

QList<QWidget*> StatisticsView::tabChain() const
{
    // The same order as the setTabOrder() calls in the constructor; the two must be changed
    // together.
    return {m_selector, m_save, m_table};
}
