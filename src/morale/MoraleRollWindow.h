// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormWindow.h"

class CaptionLabel;
class MoraleState;
class ResultsCopy;

/// The morale checker's main window: rolls a morale check against the
/// rating and the modifier total the morale windows share, and mirrors both.
class MoraleRollWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit MoraleRollWindow(MoraleState& state, QWidget* parent = nullptr);

protected:
    void closeRequested() override;

private:
    void abMorale_Click();
    void abSituation_Click();
    void abRoll_Click();
    void abClose_Click();

    MoraleState& m_state;
    CaptionLabel* m_roll = nullptr;
    CaptionLabel* m_adjustment = nullptr;
    CaptionLabel* m_rating = nullptr;
    CaptionLabel* m_outcome = nullptr;
    ResultsCopy* m_copy = nullptr;
};
