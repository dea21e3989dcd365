// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormWindow.h"

#include "app/Artwork.h"
#include "app/Fonts.h"
#include "app/NativeFrame.h"
#include "app/Palette.h"
#include "app/Placement.h"
#include "app/WindowPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// How long a newly shown window waits for the window manager's frame.
constexpr int kFrameChecks = 40;
constexpr int kFrameCheckMs = 25;

Qt::WindowFlags flagsFor(WindowStyle style)
{
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style == WindowStyle::Menu)
        return flags | Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    return flags | Qt::Dialog;
}
} // namespace

FormWindow::FormWindow(const WindowSpec& spec, QWidget* parent) : QDialog(parent, flagsFor(spec.style))
{
    setObjectName(QString::fromUtf8(spec.name));
    setWindowTitle(QString::fromUtf8(spec.caption));
    setFixedSize(twipsToPixels(spec.widthTwips), twipsToPixels(spec.heightTwips));
    setSizeGripEnabled(false);

    WyrmholdPalette::paintWindow(this);
    setCursor(Artwork::swordCursor());

    if (spec.icon)
        setWindowIcon(Artwork::icon(QString::fromUtf8(spec.icon)));
    if (spec.fontPoints > 0)
        setFont(timesNewRoman(spec.fontPoints));
    if (spec.style == WindowStyle::Tool)
        NativeFrame::requestTitleOnly(this);
    m_titleOnly = spec.style == WindowStyle::Tool;
    centre();
}

void FormWindow::centre()
{
    // Before the window is shown, the window manager is asked what frame it
    // will draw (or the last one it drew is taken), so that the frame lands
    // in place at the first showing.
    m_screen = WindowPlacement::openerScreen(this);
    WindowPlacement::place(this, m_screen);
    m_checkCentre = WindowPlacement::placesWindows();
}

void FormWindow::showEvent(QShowEvent* event)
{
    // Qt rewrites the hints if it recreates the native window.
    if (m_titleOnly)
        NativeFrame::requestTitleOnly(this);
    QDialog::showEvent(event);
    if (m_checkCentre)
        QTimer::singleShot(0, this, [this] { checkCentre(kFrameChecks); });
}

void FormWindow::checkCentre(int attemptsLeft)
{
    QWindow* native = windowHandle();
    if (!m_checkCentre || !isVisible() || !native)
        return;
    const QMargins frame = native->frameMargins();
    if (frame.isNull()) {
        // Not framed yet; without a window manager it never is.
        if (attemptsLeft > 0)
            QTimer::singleShot(kFrameCheckMs, this, [this, attemptsLeft] { checkCentre(attemptsLeft - 1); });
        else
            m_checkCentre = false;
        return;
    }
    // The first placement with the real frame: put right a frame that the
    // window manager did not tell of beforehand.
    m_checkCentre = false;
    WindowPlacement::noteFrame(frame);
    const QScreen* screen = m_screen ? m_screen.data() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect inside = native->geometry();
    const QPoint wanted =
        Placement::frameTopLeft(screen->geometry(), screen->availableGeometry(), inside.size(), frame) +
        QPoint(frame.left(), frame.top());
    // move() places the frame by the frame Qt has noted, which may still be none.
    if ((wanted - inside.topLeft()).manhattanLength() > 1)
        move(wanted - (geometry().topLeft() - pos()));
}

void FormWindow::hideEvent(QHideEvent* event)
{
    // A hidden window comes back where it was left, never re-centred.
    m_checkCentre = false;
    QDialog::hideEvent(event);
}

void FormWindow::reject()
{
    closeRequested();
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    closeRequested();
}
