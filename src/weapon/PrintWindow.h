// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormWindow.h"

class QAction;
class QLineEdit;
class QTextEdit;

/// frmPrint, "View & Save": shows a weapon's report and saves it as a rich
/// text file; Ctrl+P and the report's context menu print it, the menu also
/// exports it as PDF. Loaded anew for each report; any way of leaving it unloads it.
class PrintWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit PrintWindow(QWidget* parent = nullptr);

    /// Shows `report` as plain text; Save writes this text. The weapon's name
    /// gives the proposed file paths and the printed document's name.
    void setReport(const QString& report, const QString& weaponName);
    /// The session log entry the files the report is saved to are added to; 0 for none.
    void setLogEntry(qint64 id) { m_logId = id; }
    QString report() const { return m_report; }

    void cmdToFile_Click();
    void cmdClose_Click();

    /// Prints the report on the printer the print dialog gives.
    void printReport();
    /// Writes the report as PDF where the save dialog says.
    void exportPdf();

protected:
    void closeRequested() override;

private:
    void showReportMenu(const QPoint& position);

    QTextEdit* m_view = nullptr;
    QLineEdit* m_path = nullptr;
    QAction* m_print = nullptr;
    QAction* m_exportPdf = nullptr;
    QString m_report;
    QString m_weaponName;
    qint64 m_logId = 0;
};
