// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log/LogEntry.h"

#include <QWidget>

class LogStore;
class QTimer;
class StatisticsView;

/// The Session Log window's Statistics page: the statistics of every entry
/// the window's filters select, read from the store only while the page shows
/// and once for a burst of changes.
class LogStatisticsTab : public QWidget
{
    Q_OBJECT

public:
    LogStatisticsTab(LogStore* store, QWidget* parent = nullptr);

    StatisticsView* view() const { return m_view; }

    /// The entries shown changed: they are now those `filter` selects.
    void outOfDate(const LogFilter& filter);
    /// The page came to the front: read the statistics if they are out of date.
    void brought();

private:
    void update();

    LogStore* m_store;
    StatisticsView* m_view;
    QTimer* m_timer;
    LogFilter m_filter;
    bool m_current = false;
};
