// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ContextMenu.h"

#include <QTest>
#include <QWidget>

// Copying a tool window's results as a user does, for the window tests.
namespace CopyResults {
enum class Way {
    CtrlC,       // Ctrl+C where the focus is
    CtrlInsert,  // Ctrl+Insert where the focus is
    CopyKey,     // the keyboard's Copy key
    ContextMenu, // "Copy Results" on the menu of the window's ground
};

/// Shows `window` and makes it the active window, as window shortcuts need.
inline bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

/// Copies by `way`; the menu is opened at the window's top left corner, on its ground.
inline void copyBy(QWidget* window, Way way)
{
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
    switch (way) {
    case Way::CtrlC:
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        break;
    case Way::CtrlInsert:
        QTest::keyClick(focus, Qt::Key_Insert, Qt::ControlModifier);
        break;
    case Way::CopyKey:
        // The key has no character, which keyClick insists on.
        QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_Copy, QString(), Qt::NoModifier);
        break;
    case Way::ContextMenu:
        ContextMenu::rightClick(window, QPoint(4, 4), QStringLiteral("Copy Results"));
        break;
    }
}

/// Adds the rows of a copy test, one per way.
inline void addWays()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("Ctrl+C") << Way::CtrlC;
    QTest::newRow("Ctrl+Insert") << Way::CtrlInsert;
    QTest::newRow("the Copy key") << Way::CopyKey;
    QTest::newRow("Copy Results on the ground's menu") << Way::ContextMenu;
}
} // namespace CopyResults

Q_DECLARE_METATYPE(CopyResults::Way)
