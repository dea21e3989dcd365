// SPDX-License-Identifier: GPL-3.0-or-later
#include "tablesview/PasteTableDialog.h"

#include "app/AniPushButton.h"
#include "tables/TableRange.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The most rows the preview lists; the rest are counted.
constexpr int kPreviewRows = 500;
} // namespace

// Sets up the controls, then connects them and reads the text once. Widgets, model and timer have
// the dialog as parent, directly or through the layout, so Qt deletes them with it.
PasteTableDialog::PasteTableDialog(const QString& text, QWidget* parent)
    : OwnWindow(QStringLiteral("frmPasteTable"), QStringLiteral("Paste as Table"), parent),
      m_text(new QPlainTextEdit(this)), m_model(new QStandardItemModel(this)), m_preview(new QTableView(this)),
      m_status(new QLabel(this)), m_keep(redButton(QStringLiteral("cmdKeep"), QStringLiteral("&Make Table"), this))
{
    setModal(true);
    m_text->setObjectName(QStringLiteral("txtPasted"));
    m_text->setAccessibleName(QStringLiteral("Pasted text"));
    m_text->setPlaceholderText(QStringLiteral("Paste a table here: lines from a PDF, a web page, a spreadsheet or a "
                                              "Markdown note, each row beginning with its range or number"));
    // A QString holds two bytes per UTF-16 unit, so half the byte limit is the number of units
    // kept. The cut applies to the text handed in, not to what is typed later.
    m_text->setPlainText(text.left(int(Tables::kMaxImportBytes / 2)));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_preview->setObjectName(QStringLiteral("tblPreview"));
    m_preview->setAccessibleName(QStringLiteral("Rows read"));
    m_preview->setModel(m_model);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets Tab leave the preview for the next control instead of moving from cell to cell.
    m_preview->setTabKeyNavigation(false);
    m_preview->setWordWrap(false);
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_status->setObjectName(QStringLiteral("lblRead"));
    // The status can quote a title or an error taken from the pasted text; QLabel might otherwise
    // show markup in it as formatting.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    plainControl(m_text);
    plainControl(m_preview);
    auto* cancel = redButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);

    auto* textCaption = new QLabel(QStringLiteral("&Text:"), this);
    textCaption->setBuddy(m_text);
    auto* previewCaption = new QLabel(QStringLiteral("&Rows read:"), this);
    previewCaption->setBuddy(m_preview);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_keep);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textCaption);
    layout->addWidget(m_text, 1);
    layout->addWidget(previewCaption);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    resize(640, 560);
    setTabOrder(m_text, m_preview);
    setTabOrder(m_preview, m_keep);
    setTabOrder(m_keep, cancel);

    // Read again once typing pauses, so a long paste is read once.
    auto* again = new QTimer(this);
    // Starting a running timer begins its wait anew: changes at 0, 150 and 300 ms lead to one read
    // at 500 ms.
    again->setSingleShot(true);
    again->setInterval(200);
    connect(m_text, &QPlainTextEdit::textChanged, again, qOverload<>(&QTimer::start));
    connect(again, &QTimer::timeout, this, &PasteTableDialog::read);
    connect(m_keep, &AniPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &AniPushButton::clicked, this, &QDialog::reject);
    // The text was set before textChanged was connected, so the first read has to be called here
    // to fill the preview and set the button.
    read();
}

// Rebuilds the preview, status line and button from a fresh reading of the whole text, so that all
// of them show the same result.
void PasteTableDialog::read()
{
    m_result = Tables::paste(m_text->toPlainText());
    // clear() removes the column headers along with the rows, so they are set again each time; the
    // first one also depends on whether the table is weighted.
    m_model->clear();
    m_model->setHorizontalHeaderLabels(
        {m_result.weighted ? QStringLiteral("Weight") : QStringLiteral("Range"), QStringLiteral("Text")});
    // Only the preview is cut: of 1200 rows it lists 500, while the result keeps them all and the
    // status counts 1200.
    const qsizetype shown = std::min<qsizetype>(m_result.rows.size(), kPreviewRows);
    for (qsizetype i = 0; i < shown; ++i) {
        const Tables::Row& row = m_result.rows.at(i);
        auto* range =
            new QStandardItem(m_result.weighted ? QString::number(row.weight) : Tables::rangeText(row.low, row.high));
        auto* text = new QStandardItem(row.text);
        // The model takes ownership of both items, and the next clear() deletes them.
        m_model->appendRow({range, text});
    }
    QString status;
    if (!m_result.error.isEmpty())
        status = m_result.error;
    else if (m_result.weighted)
        status = QStringLiteral("%1 rows by weight").arg(m_result.rows.size());
    else
        status = QStringLiteral("%1 rows, rolled with %2").arg(m_result.rows.size()).arg(m_result.formula);
    // The title is mentioned only beside rows that were read, never after an error.
    if (!m_result.title.isEmpty() && m_result.error.isEmpty())
        status += QStringLiteral("; named \"%1\"").arg(m_result.title);
    m_status->setText(status);
    // The accessible name follows the text, so a screen reader gets the current status too.
    m_status->setAccessibleName(status);
    m_keep->setEnabled(m_result.error.isEmpty() && !m_result.rows.isEmpty());
}
