// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/StatisticsWindow.h"

#include "stats/StatisticsView.h"

#include <QVBoxLayout>

// Fills the window with a single StatisticsView, which the window owns as its Qt parent, and sets
// the starting size.
StatisticsWindow::StatisticsWindow(QWidget* parent)
    : OwnWindow(QStringLiteral("frmStatistics"), QStringLiteral("Statistics"), parent)
{
    m_view = new StatisticsView(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    resize(820, 480);
}
