#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace ContextMenu
{
/// What a right-click showed: the entries of the menu, separators left out,
/// and whether each could be chosen.
struct Shown
{
    QStringList entries;
    QList<bool> enabled;
};

/// Right-clicks `widget` at `position` as the mouse does and, in the menu
/// that pops up, chooses `entry` with the keyboard (an empty entry closes the
/// menu with Escape). Returns what the menu held; nothing when none came up.
inline Shown rightClick(QWidget* widget, QPoint position, const QString& entry = {})
{
    auto shown = std::make_shared<Shown>();
    auto done = std::make_shared<bool>(false);
    // Looks for the popup every 10 ms for up to five seconds.
    auto pick = std::make_shared<std::function<void(int)>>();
    std::weak_ptr<std::function<void(int)>> self = pick;
    *pick = [shown, done, entry, self](int attempts) {
        if (*done)
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (auto again = self.lock(); again && attempts > 0)
                QTimer::singleShot(10, [again, attempts] { (*again)(attempts - 1); });
            return;
        }
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            shown->entries << action->text();
            shown->enabled << action->isEnabled();
            if (action->text() == entry)
                chosen = action;
        }
        if (chosen && chosen->isEnabled()) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    };
    QTimer::singleShot(10, [pick] { (*pick)(500); });
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
    // The menu runs its own loop; the event returns once it is closed.
    QApplication::sendEvent(widget, &event);
    *done = true;
    return *shown;
}
} // namespace ContextMenu
