// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Messages.h"

#include "app/Artwork.h"
#include "app/WindowPlacement.h"

#include <QShowEvent>

namespace {
// A message box placed as the windows are: centred on the screen of the window
// that opened it, its title bar always on screen.
class PlacedMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box takes its final size here, before it reaches the screen.
        QMessageBox::showEvent(event);
        if (!event->spontaneous())
            WindowPlacement::place(this, WindowPlacement::openerScreen(this));
    }
};

Messages::Hook& hook()
{
    static Messages::Hook installed;
    return installed;
}

Messages::Hook& fallback()
{
    static Messages::Hook installed;
    return installed;
}
} // namespace

QString Messages::applicationTitle()
{
    return QStringLiteral("Wyrmhold");
}

void Messages::setHook(Hook replacement)
{
    hook() = std::move(replacement);
}

void Messages::setFallback(Hook replacement)
{
    fallback() = std::move(replacement);
}

QMessageBox::StandardButton Messages::show(QWidget* parent, const MessageRequest& request)
{
    if (hook())
        return hook()(request);
    if (fallback())
        return fallback()(request);
    PlacedMessageBox box(request.icon, request.title, request.text, request.buttons, parent);
    box.setDefaultButton(request.defaultButton);
    box.setCursor(Artwork::swordCursor());
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    // Escape or the window manager's close on a box without a cancel button
    // answers with its only button or, for Yes/No, with No.
    if (pressed != QMessageBox::NoButton)
        return pressed;
    return request.buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
}

void Messages::inform(QWidget* parent, const QString& text)
{
    show(parent, {text, applicationTitle(), QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok});
}

bool Messages::confirm(QWidget* parent, const QString& text, const QString& title)
{
    const MessageRequest request{text, title, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes};
    return show(parent, request) == QMessageBox::Yes;
}
