// SPDX-License-Identifier: GPL-3.0-or-later
#include "logview/LogStatisticsTab.h"

#include "log/LogStore.h"
#include "stats/ResultGroups.h"
#include "stats/StatisticsView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QVBoxLayout>

LogStatisticsTab::LogStatisticsTab(LogStore* store, QWidget* parent)
    : QWidget(parent), m_store(store), m_view(new StatisticsView(this)), m_timer(new QTimer(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_view);
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &LogStatisticsTab::update);
}

void LogStatisticsTab::outOfDate(const LogFilter& filter)
{
    m_filter = filter;
    m_current = false;
    if (m_view->isVisible())
        m_timer->start();
}

void LogStatisticsTab::brought()
{
    if (!m_current)
        update();
}

void LogStatisticsTab::update()
{
    m_timer->stop();
    ResultTally tally;
    // Every entry the filters select, not only the rows the list has fetched;
    // read one at a time, so a long log is never held whole.
    const LogResult result = m_store->payloads(m_filter, [&tally](const QString& tool, const QString& data) {
        tally.add(tool, QJsonDocument::fromJson(data.toUtf8()).object());
    });
    m_view->setGroups(result.ok() ? tally.groups() : QList<ResultGroup>{});
    m_current = result.ok();
}
