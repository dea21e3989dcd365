#include "app/FormWindow.h"

#include "app/Artwork.h"
#include "app/Fonts.h"
#include "app/NativeFrame.h"
#include "app/Palette.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// How long a newly shown window waits for the window manager's frame.
constexpr int kFrameChecks = 40;
constexpr int kFrameCheckMs = 25;

// The frame the window manager last drew around one of the windows: the best
// guess for the next window when the window manager cannot be asked.
QMargins& lastFrame()
{
    static QMargins frame;
    return frame;
}

// The frame's top-left that centres an outer size on the screen: top, then
// left, in single precision as the design does.
QPoint centredTopLeft(const QRect& area, const QSize& outer)
{
    const float top = static_cast<float>(area.height()) / 2.0f - static_cast<float>(outer.height()) / 2.0f;
    const float left = static_cast<float>(area.width()) / 2.0f - static_cast<float>(outer.width()) / 2.0f;
    return {area.left() + qRound(left), area.top() + qRound(top)};
}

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

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WyrmholdPalette::black());
    palette.setColor(QPalette::WindowText, WyrmholdPalette::yellow());
    setPalette(palette);
    setAutoFillBackground(true);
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
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Once the window has been shown Qt knows its frame. Before that, the
    // window manager is asked what frame it will draw (or the last one it drew
    // is taken), so that the frame lands centred at the first showing.
    const bool frameKnown = frameGeometry() != geometry();
    QMargins frame;
    if (!frameKnown && onX11())
        frame = NativeFrame::requestExtents(this).value_or(lastFrame());
    const QSize outer = frameGeometry().size().expandedTo(size()).grownBy(frame);
    const QPoint topLeft = centredTopLeft(screen->geometry(), outer);
    // A native window whose frame Qt does not know yet is placed by its inside.
    const bool byInside = !frameKnown && testAttribute(Qt::WA_WState_Created);
    const QPoint to = byInside ? topLeft + QPoint(frame.left(), frame.top()) : topLeft;
    move(x(), to.y());
    move(to.x(), y());
    m_checkCentre = onX11();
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
    lastFrame() = frame;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect inside = native->geometry();
    const QPoint wanted =
        centredTopLeft(screen->geometry(), inside.marginsAdded(frame).size()) + QPoint(frame.left(), frame.top());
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
