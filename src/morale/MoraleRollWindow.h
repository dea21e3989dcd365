#pragma once

#include "app/FormWindow.h"

#include <QString>

class CaptionLabel;
class ResultsCopy;

/// The morale checker's main window: rolls a morale check against the
/// rating of frmMorale and the total of frmSituation, and mirrors both.
class MoraleRollWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit MoraleRollWindow(QWidget* parent = nullptr);

    /// Writes the mirror of the rating text (lblMorale).
    void showRating(const QString& rating);
    /// Writes the mirror of the adjustment total (lblAdj).
    void showAdjustment(const QString& total);

protected:
    void closeRequested() override;

private:
    void abMorale_Click();
    void abSituation_Click();
    void abRoll_Click();
    void abClose_Click();

    CaptionLabel* m_roll = nullptr;
    CaptionLabel* m_adjustment = nullptr;
    CaptionLabel* m_rating = nullptr;
    CaptionLabel* m_outcome = nullptr;
    ResultsCopy* m_copy = nullptr;
};
