// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

/// A save dialog as a window asks for it.
struct SaveFileRequest
{
    QString title;
    QString proposedPath; // folder and file name the dialog starts with
    QString filter;       // such as "PDF files (*.pdf)"; several divided by ";;"
    QString suffix;       // added to a name typed without one, such as "pdf"
};

/// An open dialog as a window asks for it: files to read, or one folder.
struct OpenFilesRequest
{
    QString title;
    QString folder; // where the dialog starts
    QString filter; // such as "CSV files (*.csv)"; several divided by ";;"
    bool folderOnly = false;
};

// Every print and save dialog of the program goes through here, so tests can
// answer them instead of running a real modal dialog.
namespace PrintDialogs {
/// The path chosen in the dialog; empty when the user cancels.
using SaveHook = std::function<QString(const SaveFileRequest&)>;
/// True when the user prints; may set up `printer` as the dialog would.
using PrintHook = std::function<bool(QPrinter& printer)>;

/// The files (or the one folder) chosen in an open dialog; empty when the user cancels.
using OpenHook = std::function<QStringList(const OpenFilesRequest&)>;

/// Replaces the real dialogs by the hooks; empty hooks put them back.
void setSaveHook(SaveHook hook);
void setOpenHook(OpenHook hook);
void setPrintHook(PrintHook hook);

/// Shows the save dialog (or asks the hook); the chosen path, empty when cancelled.
/// `chosenFilter`, when given, receives the filter chosen in the dialog (a hook's
/// answer: the filter that matches the path's suffix, else the first).
QString saveFileName(QWidget* parent, const SaveFileRequest& request, QString* chosenFilter = nullptr);

/// Shows the open dialog (or asks the hook): the files chosen, or the folder.
QStringList openFileNames(QWidget* parent, const OpenFilesRequest& request);

/// Shows the print dialog for `printer` (or asks the hook); true when the user prints.
bool choosePrinter(QWidget* parent, QPrinter& printer);
} // namespace PrintDialogs
