// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/OwnWindow.h"

class StatisticsView;

/// A window holding the statistics view on its own, for results handed to it.
class StatisticsWindow : public OwnWindow
{
    Q_OBJECT

public:
    explicit StatisticsWindow(QWidget* parent = nullptr);

    StatisticsView* view() const { return m_view; }

private:
    StatisticsView* m_view = nullptr;
};
