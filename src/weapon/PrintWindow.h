#pragma once

#include "app/FormWindow.h"

/// frmPrint, "View & Save": shows a weapon's report and saves it as a rich
/// text file. Loaded anew for each report; leaving it by any way resets the
/// weapon sheet's slots.
class PrintWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit PrintWindow(QWidget* parent = nullptr);

    /// Shows `report` as plain text; Save writes this text.
    void setReport(const QString& report);
    QString report() const { return m_report; }

    void cmdToFile_Click();
    void cmdClose_Click();

protected:
    void closeRequested() override;

private:
    QString m_report;
};
