// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "weapon/WeaponSheet.h"

#include "app/FormWindow.h"

class QCheckBox;
class QLineEdit;

/// frmWeapon: generates an intelligent sword on each Generate click and shows
/// its report in the View & Save window.
class WeaponWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit WeaponWindow(QWidget* parent = nullptr);

    /// The weapon of the last Generate click; its slots are reset once its report has been left.
    const WeaponSheet& sheet() const { return m_sheet; }

    void cmdGenerate_Click();
    void cmdView_Click();
    void cmdClose_Click();

protected:
    void closeRequested() override;

private:
    QLineEdit* m_name = nullptr;
    QCheckBox* m_rollType = nullptr;
    QCheckBox* m_rollPlus = nullptr;
    WeaponSheet m_sheet;
    // The log entry of the weapon shown, so that its saved files join it.
    qint64 m_logId = 0;
    bool m_generated = false;
};
