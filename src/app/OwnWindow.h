// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class AniPushButton;

/// A window of ours beyond the designed ones (the session log, the guide,
/// statistics): laid out by Qt layouts and resizable, with the designed
/// windows' black ground, yellow text, Times New Roman and sword pointer, so
/// the program looks like one program. Standard controls placed in it (tables,
/// search boxes, text views) keep the platform's palette and take the arrow
/// pointer, as the designed windows' text boxes do.
class OwnWindow : public QDialog
{
    Q_OBJECT

public:
    /// `name` is the window's objectName, `title` its caption.
    OwnWindow(const QString& name, const QString& title, QWidget* parent = nullptr);

    /// A red push button of the designed windows with `caption` ("&" marks its
    /// access key), named `name` for tests and given its caption as its
    /// accessible name.
    static AniPushButton* redButton(const QString& name, const QString& caption, QWidget* parent);

    /// Gives a standard control (table, line edit, text view, combo box) the
    /// platform's palette and pointer inside the black window.
    static void plainControl(QWidget* control);

    /// Places the window as every window of the program is placed: centred on
    /// the screen of the window that opened it (the primary screen when it
    /// has none), its title bar always on screen.
    void centre();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_placed = false;
};
