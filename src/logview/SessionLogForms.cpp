// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/Forms.h"
#include "logview/SessionLogWindow.h"

void registerSessionLogForms(FormRegistry& registry)
{
    // Ctrl+L reaches the log from every window of the program, modal ones too.
    registry.addOpener(FormNames::kSessionLog, &SessionLogWindow::showOver, QKeySequence(Qt::CTRL | Qt::Key_L));
}
