// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/ReportPrinter.h"

#include "app/Fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace ReportPrinter {
QPageLayout defaultPageLayout()
{
    QPageSize size = QPrinterInfo::defaultPrinter().defaultPageSize();
    if (!size.isValid())
        size = QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                            : QPageSize::A4);
    return QPageLayout(size, QPageLayout::Portrait, pageMargins(), QPageLayout::Millimeter);
}

bool paint(QPagedPaintDevice& device, const QString& report)
{
    QTextDocument document;
    // Laid out for the device itself, so that 10 points are 10 points on paper.
    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(timesNewRoman(10));
    document.setDocumentMargin(0);
    document.setPlainText(report);
    // The device's size is its area inside the margins; a line never straddles two pages.
    const QSizeF pageSize(device.width(), device.height());
    document.setPageSize(pageSize);

    // Each line goes on the page where the layout put its top; the layout
    // has already moved a line that would straddle two pages onto the next.
    struct PlacedLine
    {
        QTextLine line;
        QPointF position;
    };
    QList<QList<PlacedLine>> pages(document.pageCount());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal top = layout->position().y() + line.y();
            const qsizetype index =
                std::clamp(static_cast<qsizetype>(top / pageSize.height()), qsizetype(0), pages.size() - 1);
            pages[index].append({line, layout->position() - QPointF(0, static_cast<qreal>(index) * pageSize.height())});
        }
    }

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setPen(Qt::black);
    for (qsizetype k = 0; k < pages.size(); ++k) {
        if (k > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        for (const PlacedLine& placed : std::as_const(pages[k]))
            placed.line.draw(&painter, placed.position);
    }
    return painter.end();
}

bool exportPdf(const QString& filePath, const QString& report, const QString& title)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Wyrmhold"));
        writer.setPageLayout(defaultPageLayout());
        painted = paint(writer, report);
    }
    // commit() does not notice a write that fails while it empties the
    // buffer; flushing first brings that failure out before anything is replaced.
    if (!painted || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
} // namespace ReportPrinter
