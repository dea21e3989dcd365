// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Forms.h"

#include "app/FormNames.h"
#include "app/FormRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Wyrmhold"));
    // The menu entry's name, which Wayland compositors and task bars match the
    // windows with.
    QApplication::setDesktopFileName(QStringLiteral("io.github.wyrmhold.Wyrmhold"));
}

namespace {
void prepareFrom(QPointer<QWidget> menu, std::size_t next)
{
    if (!menu)
        return;
    if (next >= FormNames::kPrepared.size()) {
        // Last, what the first roll should not wait for, such as the session log's file.
        if (next == FormNames::kPrepared.size())
            FormRegistry::instance().runAfterPreparing();
        return;
    }
    FormRegistry::instance().prepare(FormNames::kPrepared[next]);
    QTimer::singleShot(0, menu, [menu, next] { prepareFrom(menu, next + 1); });
}

class FirstPaintWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            deleteLater();
            // Posted now, the tools load after this paint has reached the
            // screen, then the windows are prepared one per turn.
            QPointer<QWidget> menu = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, menu, [menu] {
                FormRegistry::instance().supplyNow();
                QTimer::singleShot(0, menu, [menu] { prepareFrom(menu, 0); });
            });
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void prepareFormsAfterFirstPaint(QWidget* menu)
{
    menu->installEventFilter(new FirstPaintWatcher(menu));
}
