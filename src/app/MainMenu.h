// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormWindow.h"

/// frmIndex: the start-up window, the only one that lives for the whole run.
class MainMenu : public FormWindow
{
    Q_OBJECT

public:
    explicit MainMenu(QWidget* parent = nullptr);

    /// The exit sequence: confirm, unload the tool windows in order, end the run.
    void abExit_Click();

signals:
    /// The menu has been unloaded; the program ends.
    void runEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void endRun();
    /// Enables the buttons of the windows the program has (or will load).
    void updateAvailability();
    /// Brings a modal tool window that waits on top of the menu back in front.
    void bringBackTool();
};
