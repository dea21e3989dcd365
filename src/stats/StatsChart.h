// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "stats/ResultGroups.h"

#include <QWidget>

class QIODevice;
class QImage;
class QPainter;

/// Draws a group's chart: a bar per value for what was rolled, a mark across
/// each bar for what the rules expect, both axes labelled, in the program's
/// colours. Bars sit on whole device pixels, so the chart stays crisp at any
/// whole-number device pixel ratio.
void paintStatsChart(QPainter& painter, const QRect& area, const ResultGroup& group, const QFont& font);

/// The chart as an image of `size` logical pixels at `devicePixelRatio`.
QImage statsChartImage(const ResultGroup& group, const QSize& size, qreal devicePixelRatio, const QFont& font);

/// Writes the chart as an SVG drawing of `size` to `device`; false when it could not be written.
bool writeStatsChartSvg(QIODevice& device, const ResultGroup& group, const QSize& size, const QFont& font);

/// The chart of one group on screen.
class StatsChart : public QWidget
{
    Q_OBJECT

public:
    explicit StatsChart(QWidget* parent = nullptr);

    /// Shows `group`; nullptr shows an empty chart.
    void setGroup(const ResultGroup* group);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ResultGroup* m_group = nullptr;
};
