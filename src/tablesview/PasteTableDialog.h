// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/OwnWindow.h"
#include "tables/TablePaste.h"

class QLabel;
class QPlainTextEdit;
class QTableView;
class QStandardItemModel;
class AniPushButton;

/// "Paste as Table": the copied text, and the rows read from it as they will
/// be kept, read again as the text is changed.
class PasteTableDialog : public OwnWindow
{
    Q_OBJECT

public:
    explicit PasteTableDialog(const QString& text, QWidget* parent = nullptr);

    /// The rows read from the text as it stands.
    Tables::PasteResult result() const { return m_result; }

private:
    void read();

    QPlainTextEdit* m_text;
    QStandardItemModel* m_model;
    QTableView* m_preview;
    QLabel* m_status;
    AniPushButton* m_keep;
    Tables::PasteResult m_result;
};
