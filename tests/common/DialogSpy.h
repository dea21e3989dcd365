// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/PrintDialogs.h"

#include <QList>
#include <QPrinter>
#include <QString>

/// Answers the program's save and print dialogs in tests and records what they
/// were asked. Installs itself while it lives. Unless told otherwise, the save
/// dialog is cancelled and so is the print dialog.
class DialogSpy
{
public:
    DialogSpy()
    {
        PrintDialogs::setSaveHook([this](const SaveFileRequest& request) {
            m_saveRequests.append(request);
            return m_savePath;
        });
        PrintDialogs::setPrintHook([this](QPrinter& printer) {
            ++m_printRequests;
            m_printerDocName = printer.docName();
            if (m_printFile.isEmpty())
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_printFile);
            return true;
        });
    }
    ~DialogSpy()
    {
        PrintDialogs::setSaveHook({});
        PrintDialogs::setPrintHook({});
    }

    DialogSpy(const DialogSpy&) = delete;
    DialogSpy& operator=(const DialogSpy&) = delete;

    /// The save dialog answers with `path`; empty cancels.
    void saveAs(const QString& path) { m_savePath = path; }
    /// The print dialog picks a PDF printer writing `path`; empty cancels.
    void printTo(const QString& path) { m_printFile = path; }

    const QList<SaveFileRequest>& saveRequests() const { return m_saveRequests; }
    int printRequests() const { return m_printRequests; }
    QString printerDocName() const { return m_printerDocName; }

private:
    QString m_savePath;
    QString m_printFile;
    QList<SaveFileRequest> m_saveRequests;
    int m_printRequests = 0;
    QString m_printerDocName;
};
