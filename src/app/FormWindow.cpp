#include "app/FormWindow.h"

#include "app/Artwork.h"
#include "app/Palette.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace
{
Qt::WindowFlags flagsFor(WindowStyle style)
{
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style == WindowStyle::Menu)
        return flags | Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
             | Qt::WindowCloseButtonHint;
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
    if (spec.fontPoints > 0) {
        QFont font(QStringLiteral("Times New Roman"));
        font.setPointSizeF(spec.fontPoints);
        setFont(font);
    }
    centre();
}

void FormWindow::centre()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Before the first showing the frame is unknown and the outer size is the window's own.
    const QSize outer = frameGeometry().size().expandedTo(size());
    const float top = static_cast<float>(area.height()) / 2.0f - static_cast<float>(outer.height()) / 2.0f;
    const float left = static_cast<float>(area.width()) / 2.0f - static_cast<float>(outer.width()) / 2.0f;
    move(x(), area.top() + qRound(top));
    move(area.left() + qRound(left), y());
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
