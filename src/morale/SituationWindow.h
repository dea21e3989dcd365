// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormWindow.h"

#include <array>
#include <cstddef>

class CaptionLabel;
class MoraleState;
class QCheckBox;

/// The sheet of situational modifiers: ticked boxes add up to the modifier
/// total, shown in lblMod. Lives hidden between showings, keeping its ticks
/// and total.
class SituationWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit SituationWindow(MoraleState& state, QWidget* parent = nullptr);

protected:
    void closeRequested() override;

private:
    // The click handler of every box s1 ... s25, with the box's row.
    void situation_Click(std::size_t row, bool ticked);
    void apUncheck_Click();
    void abOk_Click();

    MoraleState& m_state;
    std::array<QCheckBox*, 25> m_situations{};
    CaptionLabel* m_total = nullptr;
};
