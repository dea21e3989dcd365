#include "weapon/ReportPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTextDocument>

namespace ReportPrinter
{
QPageLayout defaultPageLayout()
{
    QPageSize size = QPrinterInfo::defaultPrinter().defaultPageSize();
    if (!size.isValid())
        size = QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                             : QPageSize::A4);
    const QMarginsF margins(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres);
    return QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

bool paint(QPagedPaintDevice& device, const QString& report)
{
    QTextDocument document;
    // Laid out for the device itself, so that 10 points are 10 points on paper.
    document.documentLayout()->setPaintDevice(&device);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(10);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setPlainText(report);
    // The device's size is its area inside the margins; a line never straddles two pages.
    const QSizeF page(device.width(), device.height());
    document.setPageSize(page);

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    for (int k = 0; k < document.pageCount(); ++k) {
        if (k > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        const QRectF area(QPointF(0, k * page.height()), page);
        painter.save();
        painter.translate(0, -area.top());
        context.clip = area;
        document.documentLayout()->draw(&painter, context);
        painter.restore();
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
