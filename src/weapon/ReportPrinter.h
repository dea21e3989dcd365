// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

// The weapon report on paper and in PDF: the lines as the View & Save window
// shows them, in Times New Roman 10, black, as many pages as they take.

namespace ReportPrinter {
/// The margins every page keeps, in millimetres.
inline constexpr double kMarginMillimetres = 20.0;

/// kMarginMillimetres on all four sides.
inline QMarginsF pageMargins()
{
    return {kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres};
}

/// The page a PDF is laid out on: the default printer's paper where there is
/// one, else Letter where the locale measures in inches and A4 elsewhere,
/// portrait, with the margins above.
QPageLayout defaultPageLayout();

/// Paints `report` onto `device`, page after page, inside the device's margins.
/// False when the device cannot be painted on or takes no further page.
bool paint(QPagedPaintDevice& device, const QString& report);

/// Writes `report` as a PDF document titled `title` at `filePath`. An existing
/// file is replaced only once the new one is complete and is left untouched
/// when anything fails. True on success.
bool exportPdf(const QString& filePath, const QString& report, const QString& title);
} // namespace ReportPrinter
