// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OwnWindow.h"

#include "app/AniPushButton.h"
#include "app/Artwork.h"
#include "app/Fonts.h"
#include "app/Palette.h"
#include "app/WindowPlacement.h"

#include <QGuiApplication>

OwnWindow::OwnWindow(const QString& name, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint)
{
    setObjectName(name);
    setWindowTitle(title);
    setSizeGripEnabled(true);
    WyrmholdPalette::paintWindow(this);
    setCursor(Artwork::swordCursor());
    setWindowIcon(Artwork::icon(QStringLiteral(":/wyrmhold/icon-sword.png")));
    setFont(timesNewRoman(10.2));
}

AniPushButton* OwnWindow::redButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new AniPushButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    QString plain = caption;
    plain.remove(QLatin1Char('&'));
    button->setAccessibleName(plain);
    button->setMinimumSize(button->sizeHint().expandedTo(QSize(96, 28)));
    return button;
}

void OwnWindow::plainControl(QWidget* control)
{
    control->setPalette(QGuiApplication::palette());
    control->setCursor(Qt::ArrowCursor);
}

void OwnWindow::centre()
{
    WindowPlacement::place(this, WindowPlacement::openerScreen(this));
}

void OwnWindow::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        centre();
    }
    QDialog::showEvent(event);
}
