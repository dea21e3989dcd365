#pragma once

#include "app/FormWindow.h"

class ResultsCopy;

/// frmCritical: rolls a critical hit's location and severity and shows its effect.
class CriticalWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit CriticalWindow(QWidget* parent = nullptr);

    /// One critical hit: reseed, location, area, severity, effect.
    void abRoll_Click();
    /// Unloads the window, so the next opening starts from the defaults.
    void apClose_Click();

protected:
    void closeRequested() override;

private:
    ResultsCopy* m_copy = nullptr;
};
