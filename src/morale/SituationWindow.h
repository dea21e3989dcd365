#pragma once

#include "app/FormWindow.h"

#include <QString>

#include <array>
#include <cstddef>

class CaptionLabel;
class QCheckBox;

/// The sheet of situational modifiers: ticked boxes add up to the total in
/// lblMod. Lives hidden between showings, keeping its ticks and total.
class SituationWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit SituationWindow(QWidget* parent = nullptr);

    /// The adjustment total (lblMod), as the morale check reads it.
    QString totalText() const;

protected:
    void closeRequested() override;

private:
    // The click handler of every box s1 ... s25, with the box's row.
    void situation_Click(std::size_t row, bool ticked);
    void lblMod_Change();
    void apUncheck_Click();
    void abOk_Click();

    std::array<QCheckBox*, 25> m_situations{};
    CaptionLabel* m_total = nullptr;
};
