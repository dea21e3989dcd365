// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/ControlSpec.h"

#include <QDialog>
#include <QPointer>
#include <QScreen>

enum class WindowStyle {
    Menu, // title-bar menu, minimise and close buttons, task-bar entry
    Tool, // no title-bar buttons, no task-bar entry
};

/// A window's own design: name, caption and outer size in twips.
struct WindowSpec
{
    const char* name = "";
    const char* caption = "";
    int widthTwips = 0;
    int heightTwips = 0;
    const char* icon = nullptr; // resource path; none shows no icon
    double fontPoints = 0;      // Times New Roman as the window's own font; 0 keeps the platform's
    WindowStyle style = WindowStyle::Tool;
};

/// The frame every window shares: fixed size from its twips, black ground
/// with yellow text, the sword pointer, centred when it is loaded.
/// Escape and the window manager's close do what the window's own closing
/// button does (closeRequested), never anything else.
class FormWindow : public QDialog
{
    Q_OBJECT

public:
    explicit FormWindow(const WindowSpec& spec, QWidget* parent = nullptr);

    /// The named control; nullptr if the window has none of that name and kind.
    template <class T> T* control(const char* name) const { return findChild<T*>(QString::fromUtf8(name)); }

    /// Centres the window by its outer size, frame and title bar included, top
    /// first, on the screen of the window that opened it (the primary screen
    /// for the first window), keeping the title bar on screen where the window
    /// is larger than the screen's work area.
    void centre();

signals:
    /// The window asks to be discarded: the registry that loaded it unloads it.
    void unloadRequested();

protected:
    /// What the window's closing button does (hide or unload).
    virtual void closeRequested() {}

    /// Unloads this window: the registry that loaded it discards it by its name.
    void unload() { emit unloadRequested(); }

    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Re-centres by the real frame once the window manager has framed the window.
    void checkCentre(int attemptsLeft);

    bool m_titleOnly = false;   // a tool window: title bar and border only
    bool m_checkCentre = false; // centred before the window manager framed it
    QPointer<QScreen> m_screen; // the screen it was centred on
};
