// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormWindow.h"

#include <QString>

#include <array>

class CaptionLabel;
class QRadioButton;
class ResultsCopy;

/// True when `text` shows whole in the window's effect box, in its face and
/// size, wrapped at words as the box wraps it.
bool effectFits(const QString& text);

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
    std::array<QRadioButton*, 4> m_sizeOptions{};
    std::array<QRadioButton*, 3> m_typeOptions{};
    std::array<QRadioButton*, 3> m_targetOptions{};
    CaptionLabel* m_locationRoll = nullptr;
    CaptionLabel* m_areaHit = nullptr;
    CaptionLabel* m_severityRoll = nullptr;
    CaptionLabel* m_effect = nullptr;
    ResultsCopy* m_copy = nullptr;
    QString m_tailHit; // what the last hit is for a snake or fish, when it is a leg hit on one
};
