// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PrintDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace {
// Gets a path to save to, files to open or a printer by asking an installed hook first, and runs a
// Qt dialog only where no hook is set. Each hook lives in a function-local static that its setter
// replaces and the request functions read on each call, so a change takes effect with the next
// request. Saving does the most work: it keeps the dialog's default suffix in step with the filter
// picked, then decides from the resulting path which filter to report.
PrintDialogs::SaveHook& saveHook()
{
    static PrintDialogs::SaveHook installed;
    return installed;
}

PrintDialogs::OpenHook& openHook()
{
    static PrintDialogs::OpenHook installed;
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

void PrintDialogs::setOpenHook(OpenHook hook)
{
    openHook() = std::move(hook);
}

QStringList PrintDialogs::openFileNames(QWidget* parent, const OpenFilesRequest& request)
{
    if (openHook())
        return openHook()(request);
    if (request.folderOnly) {
        const QString folder = QFileDialog::getExistingDirectory(parent, request.title, request.folder);
        // A cancelled folder dialog gives an empty string, which must become an empty list and not
        // a list holding one empty name.
        return folder.isEmpty() ? QStringList() : QStringList{folder};
    }
    return QFileDialog::getOpenFileNames(parent, request.title, request.folder, request.filter);
}

void PrintDialogs::setPrintHook(PrintHook hook)
{
    printHook() = std::move(hook);
}

namespace {
// "CSV files (*.csv)" -> "csv"; empty for a filter without one suffix.
QString filterSuffix(const QString& filter)
{
    // The closing bracket must follow the suffix at once, so "(*.png *.jpg)" and "(*)" do not
    // match, while "(*.tar.gz)" gives "tar.gz".
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([^ )]+)\\)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString filterForPath(const QString& filters, const QString& path)
{
    const QStringList each = filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    const QString suffix = QFileInfo(path).suffix();
    for (const QString& filter : each)
        if (!suffix.isEmpty() && filterSuffix(filter).compare(suffix, Qt::CaseInsensitive) == 0)
            return filter;
    // No filter has the path's suffix, so the first one stands in; value(0) gives an empty string
    // when there are no filters at all.
    return each.value(0);
}
} // namespace

QString PrintDialogs::saveFileName(QWidget* parent, const SaveFileRequest& request, QString* chosenFilter)
{
    if (saveHook()) {
        const QString path = saveHook()(request);
        if (chosenFilter)
            *chosenFilter = filterForPath(request.filter, path);
        return path;
    }
    QFileDialog dialog(parent, request.title, request.proposedPath, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.suffix);
    // With a single filter there is nothing to switch between, and the request's suffix holds
    // throughout.
    if (request.filter.contains(QStringLiteral(";;"))) {
        dialog.selectNameFilter(filterForPath(request.filter, request.proposedPath));
        // A name typed without a suffix takes the chosen filter's.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            if (const QString suffix = filterSuffix(filter); !suffix.isEmpty())
                dialog.setDefaultSuffix(suffix);
        });
    }
    dialog.selectFile(request.proposedPath);
    // On this way out `chosenFilter` keeps whatever the caller had put in it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    // filterForPath falls back to the first filter, so its answer counts only if the suffix really
    // agrees: "notes.xyz" matches neither "*.csv" nor "*.txt", and the filter selected in the
    // dialog is reported.
    if (chosenFilter) {
        // A name typed with one of the filters' suffixes asks for that file type.
        const QString typed = filterForPath(request.filter, path);
        *chosenFilter = filterSuffix(typed).compare(QFileInfo(path).suffix(), Qt::CaseInsensitive) == 0
                            ? typed
                            : dialog.selectedNameFilter();
    }
    return path;
}

bool PrintDialogs::choosePrinter(QWidget* parent, QPrinter& printer)
{
    if (printHook())
        return printHook()(printer);
    // The dialog works on the caller's printer, so the choices the user accepts are found there
    // afterwards.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
