#include "app/OwnWindow.h"

#include "app/AniPushButton.h"
#include "app/Artwork.h"
#include "app/Fonts.h"
#include "app/Palette.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

OwnWindow::OwnWindow(const QString& name, const QString& title, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint)
{
    setObjectName(name);
    setWindowTitle(title);
    setSizeGripEnabled(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WyrmholdPalette::black());
    palette.setColor(QPalette::WindowText, WyrmholdPalette::yellow());
    setPalette(palette);
    setAutoFillBackground(true);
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
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = frameGeometry().size().expandedTo(size());
    const QPoint centre = over ? over->frameGeometry().center() : area.center();
    QRect wanted(QPoint(), outer);
    wanted.moveCenter(centre);
    // Keep the title bar reachable on a small screen.
    wanted.moveLeft(std::clamp(wanted.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    wanted.moveTop(std::clamp(wanted.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    move(wanted.topLeft());
}

void OwnWindow::showEvent(QShowEvent* event)
{
    if (!m_placed) {
        m_placed = true;
        centre();
    }
    QDialog::showEvent(event);
}
