// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/Forms.h"
#include "log/LogTools.h"
#include "logview/SessionLogWindow.h"
#include "notation/NotationLogEntry.h"

void registerSessionLogForms(FormRegistry& registry)
{
    // Dice notation is rolled from the window's roll line.
    LogTools::add(NotationLog::kTool, NotationLog::kToolName);
    // Ctrl+L reaches the log from every window of the program, modal ones too.
    registry.addOpener(FormNames::kSessionLog, &SessionLogWindow::showOver, QKeySequence(Qt::CTRL | Qt::Key_L));
}
