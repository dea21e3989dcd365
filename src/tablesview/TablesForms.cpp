// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/Forms.h"
#include "log/LogTools.h"
#include "log/SessionLog.h"
#include "tables/HouseRules.h"
#include "tables/TableLogEntry.h"
#include "tablesview/TablesWindow.h"

void registerTablesForms(FormRegistry& registry)
{
    // A roll's summary begins with the table's name, the game master's own text.
    LogTools::add(TableLog::kTool, TableLog::kToolName, true);
    // Ctrl+T reaches the tables from every window of the program, modal ones too.
    // The critical hits take the game master's house texts where they keep them on.
    HouseRules::install([] { return &SessionLog::instance().store(); });
    registry.addOpener(FormNames::kTables, &TablesWindow::showOver, QKeySequence(Qt::CTRL | Qt::Key_T));
}
