// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/PrintWindow.h"

#include "weapon/ReportPrinter.h"
#include "weapon/RtfWriter.h"
#include "weapon/WeaponReport.h"

#include "app/AniPushButton.h"
#include "app/Fonts.h"
#include "app/FormNames.h"
#include "app/Messages.h"
#include "app/PrintDialogs.h"
#include "log/SessionLog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTextEdit>

#include <memory>

namespace {
// clang-format off
constexpr WindowSpec kWindow{.name = FormNames::kPrint.data(), .caption = "View & Save", .widthTwips = 7896,
                             .heightTwips = 4896};

// Boxes are left, top, width and height in twips, the unit of the window size above: the Save
// button ends at 840 + 1332 = 2172, just before the path field at 2280. The constructor finds
// controls by these name strings, so a rename here must be repeated there.
constexpr ControlSpec kControls[] = {
    {.name = "lblPrint", .kind = ControlKind::RichText, .box = {360, 240, 7092, 3612}},
    {.name = "cmdToFile", .kind = ControlKind::AniButton, .caption = "&Save", .box = {840, 4080, 1332, 372}},
    {.name = "txtDir", .kind = ControlKind::TextBox, .box = {2280, 4080, 2652, 288}, .flags = TypedInput},
    {.name = "cmdClose", .kind = ControlKind::AniButton, .caption = "C&lose", .box = {5520, 4080, 1092, 372}},
};
// clang-format on
} // namespace

PrintWindow::PrintWindow(QWidget* parent) : FormWindow(kWindow, parent)
{
    buildControls(this, kControls);
    // Tabbing goes through both buttons before the report and the path field, which differs from
    // the order of the table.
    chainTabOrder(this, {"cmdToFile", "cmdClose", "lblPrint", "txtDir"});

    m_view = control<QTextEdit>("lblPrint");
    m_path = control<QLineEdit>("txtDir");
    const QFont font = timesNewRoman(10);
    m_view->setFont(font);
    m_view->document()->setDefaultFont(font);
    // The text colour is fixed to black, so it doesn't follow the palette of the desktop theme.
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::Text, Qt::black);
    m_view->setPalette(palette);
    m_view->setAccessibleName(QStringLiteral("Report"));

    m_path->setAccessibleName(QStringLiteral("File path"));
    // No weapon has been set yet, so this path only stands until setReport() replaces it.
    m_path->setText(WeaponReport::defaultPath(m_weaponName));

    m_print = new QAction(QStringLiteral("Print\u2026"), this);
    m_print->setObjectName(QStringLiteral("actPrint"));
    // Binds every key sequence the platform has for Print. Adding the action to the window lets
    // the keys work while the context menu is closed.
    m_print->setShortcuts(QKeySequence::Print);
    m_print->setShortcutContext(Qt::WindowShortcut);
    addAction(m_print);
    connect(m_print, &QAction::triggered, this, &PrintWindow::printReport);
    m_exportPdf = new QAction(QStringLiteral("Export as PDF\u2026"), this);
    m_exportPdf->setObjectName(QStringLiteral("actExportPdf"));
    connect(m_exportPdf, &QAction::triggered, this, &PrintWindow::exportPdf);
    // The report keeps its own menu (copy, select all) and gains these two.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // With the custom policy the view emits this signal instead of opening its own menu.
    connect(m_view, &QTextEdit::customContextMenuRequested, this, &PrintWindow::showReportMenu);

    connect(control<AniPushButton>("cmdToFile"), &AniPushButton::clicked, this, &PrintWindow::cmdToFile_Click);
    connect(control<AniPushButton>("cmdClose"), &AniPushButton::clicked, this, &PrintWindow::cmdClose_Click);
    control<AniPushButton>("cmdToFile")->setFocus();
}

// Keeps the text as well as showing it, because saving, printing and exporting read m_report and
// not the view. Each call also overwrites whatever was typed in the path field.
void PrintWindow::setReport(const QString& report, const QString& weaponName)
{
    m_report = report;
    m_weaponName = weaponName;
    m_view->setPlainText(report);
    m_path->setText(WeaponReport::defaultPath(weaponName));
}

// The field holds the path without its extension, so "reports/axe" is written as
// "reports/axe.rtf". Only a successful save reaches the session log, with the path made absolute
// because a relative one depends on the working directory.
void PrintWindow::cmdToFile_Click()
{
    const QString path = m_path->text() + QStringLiteral(".rtf");
    if (!saveRtfFile(path, m_report))
        Messages::inform(this, QStringLiteral("Invalid Path name"));
    else
        SessionLog::instance().addPath(this, m_logId, QFileInfo(path).absoluteFilePath());
}

void PrintWindow::showReportMenu(const QPoint& position)
{
    // The caller owns the standard menu, so it is deleted on return. The two added actions belong
    // to the window and outlive it, ready for the next menu.
    const std::unique_ptr<QMenu> menu(m_view->createStandardContextMenu());
    menu->setObjectName(QStringLiteral("mnuReport"));
    menu->addSeparator();
    menu->addAction(m_print);
    menu->addAction(m_exportPdf);
    // The requested position is relative to the viewport, not to the text edit's frame.
    menu->exec(m_view->viewport()->mapToGlobal(position));
}

// Name and margins are set before the dialog opens on the same printer. Cancelling leaves without
// a message, and a print isn't logged.
void PrintWindow::printReport()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_weaponName.isEmpty() ? windowTitle() : m_weaponName);
    printer.setPageMargins(ReportPrinter::pageMargins(), QPageLayout::Millimeter);
    if (!PrintDialogs::choosePrinter(this, printer))
        return;
    if (!ReportPrinter::paint(printer, m_report))
        Messages::inform(this, QStringLiteral("The report could not be printed."));
}

void PrintWindow::exportPdf()
{
    const SaveFileRequest request{.title = QStringLiteral("Export as PDF"),
                                  .proposedPath = WeaponReport::defaultPath(m_weaponName) + QStringLiteral(".pdf"),
                                  .filter = QStringLiteral("PDF documents (*.pdf)"),
                                  .suffix = QStringLiteral("pdf")};
    const QString path = PrintDialogs::saveFileName(this, request);
    // An empty path means that no file was chosen, so nothing is written or reported.
    if (path.isEmpty())
        return;
    if (!ReportPrinter::exportPdf(path, m_report, m_weaponName))
        Messages::inform(this,
                         QStringLiteral("The report could not be exported to %1.").arg(QDir::toNativeSeparators(path)));
    else
        SessionLog::instance().addPath(this, m_logId, QFileInfo(path).absoluteFilePath());
}

void PrintWindow::cmdClose_Click()
{
    unload();
}

// Takes the Close button's route, so both ways out end in unload().
void PrintWindow::closeRequested()
{
    cmdClose_Click();
}
