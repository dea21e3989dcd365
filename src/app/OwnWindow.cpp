// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OwnWindow.h"

#include "app/AniPushButton.h"
#include "app/Artwork.h"
#include "app/Fonts.h"
#include "app/Palette.h"
#include "app/Settings.h"
#include "app/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// How long a newly shown window waits for the window manager's frame.
constexpr int kFrameChecks = 40;
constexpr int kFrameCheckMs = 25;
// A size the user drags is kept once the dragging has paused this long.
constexpr int kSaveDelayMs = 500;
// A window moved to another screen is fitted into it once it has come to rest.
constexpr int kSettleMs = 300;

bool enlarged(const QWidget* window)
{
    return window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}
} // namespace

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

    m_saveTimer = new QTimer(this);
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(kSaveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &OwnWindow::saveSize);
    m_screenTimer = new QTimer(this);
    m_screenTimer->setSingleShot(true);
    m_screenTimer->setInterval(kSettleMs);
    connect(m_screenTimer, &QTimer::timeout, this, [this] {
        m_screenMoved = false;
        if (!isVisible() || !windowHandle())
            return;
        WindowPlacement::keepInside(this, windowHandle()->screen());
        m_givenSize = size();
    });
}

OwnWindow::~OwnWindow()
{
    if (m_saveTimer->isActive())
        saveSize();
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

void OwnWindow::openBeside(QWidget* opener)
{
    m_opener = opener ? opener->window() : nullptr;
}

void OwnWindow::setVisible(bool visible)
{
    const bool first = visible && !m_placed;
    if (first) {
        m_placed = true;
        // The size its constructor gave it is its default.
        m_defaultSize = size();
        placeFirst();
    }
    QDialog::setVisible(visible);
    if (first) {
        if (QWindow* native = windowHandle())
            connect(native, &QWindow::screenChanged, this, [this] {
                m_screenMoved = true;
                m_screenTimer->start();
            });
        if (WindowPlacement::placesWindows())
            QTimer::singleShot(0, this, [this] { checkFrame(kFrameChecks); });
    }
}

void OwnWindow::placeFirst()
{
    const QSize kept = QSettings(Settings::kOrganization, Settings::kApplication)
                           .value(Settings::windowSizeKey(objectName()))
                           .toSize();
    const QSize preferred = kept.isValid() && !kept.isEmpty() ? kept : m_defaultSize;
    const bool beside = m_opener && m_opener->isVisible();
    if (!testAttribute(Qt::WA_WState_Created)) {
        // Sized by the frame last drawn before its native window is made (which
        // asking for its own frame does), so that the window manager never
        // meets it at another size: it may report that size after the right one.
        const QMargins guess = WindowPlacement::notedFrame();
        const QRect outer = beside ? WindowPlacement::besideFrame(this, m_opener, preferred, guess) : QRect();
        resize(outer.isNull() ? WindowPlacement::fittedSize(this, WindowPlacement::openerScreen(this), preferred, guess)
                              : outer.size().shrunkBy(guess));
    }
    m_frame = WindowPlacement::expectedFrame(this);
    if (beside) {
        WindowPlacement::placeBeside(this, m_opener, preferred);
    } else {
        WindowPlacement::fit(this, WindowPlacement::openerScreen(this), preferred);
        centre();
    }
    m_givenSize = size();
}

void OwnWindow::checkFrame(int attemptsLeft)
{
    QWindow* native = windowHandle();
    if (!isVisible() || !native)
        return;
    const QMargins frame = native->frameMargins();
    if (frame.isNull()) {
        // Not framed yet; without a window manager it never is.
        if (attemptsLeft > 0)
            QTimer::singleShot(kFrameCheckMs, this, [this, attemptsLeft] { checkFrame(attemptsLeft - 1); });
        return;
    }
    WindowPlacement::noteFrame(frame);
    // Placed by a frame the window manager did not tell of beforehand: again by the real one.
    if (frame != m_frame && size() == m_givenSize)
        placeFirst();
}

void OwnWindow::hideEvent(QHideEvent* event)
{
    if (m_saveTimer->isActive()) {
        m_saveTimer->stop();
        saveSize();
    }
    QDialog::hideEvent(event);
}

void OwnWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the user's resizing, through the window manager, comes from outside.
    // A window manager may first report the size a new window was made at
    // and then the one it was given before it was shown: back at that size,
    // there is nothing to keep.
    if (m_placed && isVisible() && event->spontaneous()) {
        if (size() != m_givenSize)
            m_saveTimer->start();
        else
            m_saveTimer->stop();
    }
}

void OwnWindow::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Still on its way to the other screen: fitted once it rests.
    if (m_screenMoved)
        m_screenTimer->start();
}

void OwnWindow::saveSize()
{
    // A maximised window's size is the screen's, not one the user chose.
    if (size() == m_givenSize || enlarged(this))
        return;
    QSettings(Settings::kOrganization, Settings::kApplication).setValue(Settings::windowSizeKey(objectName()), size());
}

void OwnWindow::showOnce(QPointer<OwnWindow>& current, QWidget* from,
                         const std::function<OwnWindow*(QWidget* parent)>& make)
{
    if (current) {
        current->raise();
        current->activateWindow();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    OwnWindow* window = make(modal ? modal : from);
    window->setAttribute(Qt::WA_DeleteOnClose);
    current = window;
    if (modal) {
        // A tool is up modally: this window must be modal too to take input.
        window->setWindowModality(Qt::ApplicationModal);
        window->open();
    } else {
        window->show();
    }
}
