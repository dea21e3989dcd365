// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/OwnWindow.h"
#include "stats/StatisticsView.h"

#include <QVBoxLayout>

/// A window holding the statistics view on its own, for results handed to it
/// (the view's tests and its screenshot).
class StatisticsWindow : public OwnWindow
{
public:
    explicit StatisticsWindow(QWidget* parent = nullptr)
        : OwnWindow(QStringLiteral("frmStatistics"), QStringLiteral("Statistics"), parent),
          m_view(new StatisticsView(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_view);
        resize(820, 480);
    }

    StatisticsView* view() const { return m_view; }

private:
    StatisticsView* m_view;
};
