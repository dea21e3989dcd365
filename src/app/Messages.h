// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

/// One message box as a window asks for it.
struct MessageRequest
{
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
};

// Every message box of the program goes through here, so tests can answer
// them and read their texts instead of running a real modal box.
namespace Messages {
using Hook = std::function<QMessageBox::StandardButton(const MessageRequest&)>;

/// The title of every box that names none of its own.
QString applicationTitle();

/// Replaces the real boxes by `hook`; an empty hook puts them back.
void setHook(Hook hook);

/// Answers in place of a real box while no hook is set; an empty one puts the
/// real boxes back. Test programs set one that fails the test, since nobody
/// would answer a real box there.
void setFallback(Hook fallback);

/// Shows the box (or asks the hook) and returns the button pressed.
QMessageBox::StandardButton show(QWidget* parent, const MessageRequest& request);

/// A box with `text`, the application's title, an OK button only and no icon.
void inform(QWidget* parent, const QString& text);

/// A question box with Yes and No, Yes the default; true when Yes is pressed.
bool confirm(QWidget* parent, const QString& text, const QString& title);
} // namespace Messages
