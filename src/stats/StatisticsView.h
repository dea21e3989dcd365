// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/ResultGroups.h"

#include <QAbstractTableModel>
#include <QWidget>

class QComboBox;
class QLabel;
class QTableView;
class AniPushButton;
class StatsChart;

/// Value, rolled and expected of one group, for the table a screen reader reads.
class StatsTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit StatsTableModel(QObject* parent = nullptr);

    /// Shows `group`; nullptr empties the table.
    void setGroup(const ResultGroup* group);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ResultGroup* m_group = nullptr;
};

/// The statistics of a set of logged results: a selector of the rolls present,
/// the chosen roll's chart, its figures and verdict in words, and the same
/// figures as a table. Ctrl+C copies them as text; Save Chart writes the chart
/// as PNG or SVG.
class StatisticsView : public QWidget
{
    Q_OBJECT

public:
    /// The size, in pixels, of a saved chart.
    static constexpr QSize kSavedChartSize{800, 500};

    explicit StatisticsView(QWidget* parent = nullptr);

    /// Shows the statistics of `results`, keeping the roll chosen when it is still present.
    void setResults(const QList<LoggedResult>& results);
    /// As setResults, for groups already counted.
    void setGroups(QList<ResultGroup> groups);

    /// The group shown; nullptr when there is none.
    const ResultGroup* currentGroup() const;

    /// The figures and table of the group shown, as Copy gives them.
    QString figuresText() const;

    /// Copies figuresText() to the clipboard.
    void copyFigures();

    enum class ChartFormat { Png, Svg };

    /// Asks for a file and writes the chart to it, as the file type chosen in
    /// the dialog (or the suffix typed) says.
    void saveChart();

    /// Writes the chart to `path` as `format`; the error text, empty on success.
    QString writeChart(const QString& path, ChartFormat format) const;
    /// As above, SVG for a name ending in ".svg", PNG otherwise.
    QString writeChart(const QString& path) const;

    /// The controls a user reaches with Tab, in their order: the roll
    /// selector, Save Chart, the table.
    QList<QWidget*> tabChain() const;

private:
    void showGroup(int index);

    QList<ResultGroup> m_groups;
    QComboBox* m_selector = nullptr;
    StatsChart* m_chart = nullptr;
    QLabel* m_figures = nullptr;
    QTableView* m_table = nullptr;
    StatsTableModel* m_model = nullptr;
    AniPushButton* m_save = nullptr;
};
