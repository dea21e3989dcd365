// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QMargins>
#include <QPointer>

#include <functional>

class AniPushButton;
class QTimer;

/// A window of ours beyond the designed ones (the session log, the guide,
/// statistics): laid out by Qt layouts and resizable, with the designed
/// windows' black ground, yellow text, Times New Roman and sword pointer, so
/// the program looks like one program. Standard controls placed in it (tables,
/// search boxes, text views) keep the platform's palette and take the arrow
/// pointer, as the designed windows' text boxes do.
///
/// It opens at the size it is given in its constructor, or at the size the
/// user last gave it (kept in the settings under its name), made to fit the
/// work area of its screen and no smaller than its controls need; moved to
/// another screen, it is kept inside that screen's work area.
class OwnWindow : public QDialog
{
    Q_OBJECT

public:
    /// `name` is the window's objectName, `title` its caption.
    OwnWindow(const QString& name, const QString& title, QWidget* parent = nullptr);
    ~OwnWindow() override;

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

    /// Makes the window open beside `opener` (a window) rather than centred:
    /// clear of its title bar and of the parts marked by
    /// `WindowPlacement::keepUncovered`, covering as little of it as it can.
    void openBeside(QWidget* opener);

    void setVisible(bool visible) override;

    /// Opens the one window of its kind over `from`, made by `make` with the
    /// parent it needs, or brings the open one (`current`) forward: modal when
    /// a modal window is up, so that it takes input; deleted when closed.
    static void showOnce(QPointer<OwnWindow>& current, QWidget* from,
                         const std::function<OwnWindow*(QWidget* parent)>& make);

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void placeFirst();
    void checkFrame(int attemptsLeft);
    void saveSize();

    QPointer<QWidget> m_opener;
    QTimer* m_saveTimer;
    QTimer* m_screenTimer;
    QSize m_defaultSize;
    QSize m_givenSize; // the size the program last gave it
    QMargins m_frame;  // the frame it was placed by
    bool m_placed = false;
    bool m_screenMoved = false;
};
