// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UnexpectedMessageBoxes.h"
#include "app/CaptionLabel.h"
#include "app/FormRegistry.h"
#include "app/MainMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace WindowTest {
/// The ways a user closes a window.
enum class CloseWay {
    Button,        // a click on its closing button
    AccessKey,     // Alt and the closing button's access key
    Escape,        // the Escape key
    WindowManager, // the window manager's close
};

/// Closes `window` by `way`; `button` names its closing button. False when
/// the window could not be made active for its access key.
inline bool closeBy(QWidget* window, CloseWay way, const char* button)
{
    auto* closer = window->findChild<QAbstractButton*>(QString::fromUtf8(button));
    switch (way) {
    case CloseWay::Button:
        QTest::mouseClick(closer, Qt::LeftButton);
        break;
    case CloseWay::AccessKey: {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        const QString caption = closer->text();
        const QChar key = caption.at(caption.indexOf(QLatin1Char('&')) + 1).toLower();
        QTest::keyClick(window, key.toLatin1(), Qt::AltModifier);
        break;
    }
    case CloseWay::Escape:
        QTest::keyClick(window, Qt::Key_Escape);
        break;
    case CloseWay::WindowManager:
        window->close();
        break;
    }
    return true;
}

/// Runs `action` on the modal window that comes up next (a real exec()),
/// looking for it every 10 ms for up to five seconds.
inline void onNextModal(std::function<void(QWidget*)> action, int attempts = 500)
{
    QTimer::singleShot(10, [action, attempts]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            action(modal);
        } else if (attempts > 0) {
            onNextModal(std::move(action), attempts - 1);
        }
    });
}

/// Lets deferred deletions of unloaded windows happen.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Shows the main menu (made into `menu`, which owns it) when `isMenu`, else
/// loads and shows the registered form `name`; the window once it is exposed,
/// or nullptr.
inline FormWindow* show(const QString& name, bool isMenu, std::unique_ptr<MainMenu>& menu)
{
    FormWindow* window = nullptr;
    if (isMenu) {
        menu = std::make_unique<MainMenu>();
        window = menu.get();
    } else {
        window = FormRegistry::instance().load(name);
    }
    if (!window)
        return nullptr;
    window->show();
    return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

/// Unloads every registered window and deletes it.
inline void unloadAll()
{
    FormRegistry& registry = FormRegistry::instance();
    for (const QString& name : registry.loadedNames())
        registry.unload(name);
    flushDeletes();
}

/// The names of the controls that Tab reaches, starting at `first`, `count` of them.
inline QStringList tabOrder(QWidget* first, qsizetype count)
{
    QStringList names;
    for (QWidget* widget = first; names.size() < count; widget = widget->nextInFocusChain()) {
        if (widget->focusPolicy() & Qt::TabFocus)
            names << widget->objectName();
    }
    return names;
}

/// Every caption a label is given while the log lives, in order.
struct CaptionLog
{
    QObject guard;
    QStringList captions;
    explicit CaptionLog(CaptionLabel* label)
    {
        QObject::connect(label, &CaptionLabel::captionChanged, &guard,
                         [this](const QString& caption) { captions << caption; });
    }
};

/// The visible top-level windows, for checking that a test left none open.
inline QWidgetList visibleTopLevels()
{
    QWidgetList visible;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            visible << widget;
    return visible;
}
} // namespace WindowTest

Q_DECLARE_METATYPE(WindowTest::CloseWay)
