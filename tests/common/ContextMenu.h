// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace ContextMenu {
/// What a right-click showed: the entries of the menu, separators left out,
/// and whether each could be chosen.
struct Shown
{
    QStringList entries;
    QList<bool> enabled;
};

namespace Detail {
/// Catches the next menu as it comes up, notes its entries and the entry to
/// choose, and closes it once its own loop runs.
class MenuCatcher : public QObject
{
public:
    explicit MenuCatcher(QString entry) : m_entry(std::move(entry)) { qApp->installEventFilter(this); }
    ~MenuCatcher() override { qApp->removeEventFilter(this); }

    Shown shown;
    QPointer<QAction> chosen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || event->type() != QEvent::Show || m_caught)
            return false;
        m_caught = true;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            shown.entries << action->text();
            shown.enabled << action->isEnabled();
            if (action->text() == m_entry && action->isEnabled())
                chosen = action;
        }
        QPointer<QMenu> shownMenu = menu;
        QTimer::singleShot(0, qApp, [shownMenu] {
            if (shownMenu)
                shownMenu->close();
        });
        return false;
    }

private:
    QString m_entry;
    bool m_caught = false;
};
} // namespace Detail

/// Right-clicks `widget` at `position` as the mouse does and, in the menu
/// that pops up, chooses `entry` if it can be chosen; else the menu just closes.
/// Returns what the menu held; nothing when none came up.
inline Shown rightClick(QWidget* widget, QPoint position, const QString& entry = {})
{
    Detail::MenuCatcher catcher(entry);
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
    // The menu runs its own loop; the event returns once it is closed.
    QApplication::sendEvent(widget, &event);
    // Chosen once the menu is gone, as a click on the entry does.
    if (catcher.chosen)
        catcher.chosen->trigger();
    return catcher.shown;
}
} // namespace ContextMenu
