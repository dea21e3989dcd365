#include "app/PrintDialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {
PrintDialogs::SaveHook& saveHook()
{
    static PrintDialogs::SaveHook installed;
    return installed;
}

PrintDialogs::PrintHook& printHook()
{
    static PrintDialogs::PrintHook installed;
    return installed;
}
} // namespace

void PrintDialogs::setSaveHook(SaveHook hook)
{
    saveHook() = std::move(hook);
}

void PrintDialogs::setPrintHook(PrintHook hook)
{
    printHook() = std::move(hook);
}

QString PrintDialogs::saveFileName(QWidget* parent, const SaveFileRequest& request)
{
    if (saveHook())
        return saveHook()(request);
    QFileDialog dialog(parent, request.title, request.proposedPath, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.suffix);
    dialog.selectFile(request.proposedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool PrintDialogs::choosePrinter(QWidget* parent, QPrinter& printer)
{
    if (printHook())
        return printHook()(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
