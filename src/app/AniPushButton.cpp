// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AniPushButton.h"

#include "app/Artwork.h"
#include "app/Fonts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {
// Every button carries the same two faces: decode them once.
const QPixmap& face(bool pressed)
{
    // Static locals wait for the first paint, when the application object a QPixmap needs exists;
    // the size variant picked then stays for the whole run.
    static const QPixmap light = Artwork::picture(QStringLiteral(":/wyrmhold/face-light.png"));
    static const QPixmap dark = Artwork::picture(QStringLiteral(":/wyrmhold/face-dark.png"));
    return pressed ? dark : light;
}
} // namespace

AniPushButton::AniPushButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    QFont captionFont = timesNewRoman(12);
    captionFont.setWeight(QFont::Normal);
    setFont(captionFont);
    setAttribute(Qt::WA_Hover);
}

QSize AniPushButton::sizeHint() const
{
    // The flag leaves the access key's "&" out of the width. The margin is 8 pixels a side, 4
    // above and below.
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    return text + QSize(16, 8);
}

void AniPushButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool down = isDown() || isChecked();
    painter.drawPixmap(rect(), face(down));

    QRect textRect = rect();
    if (down)
        textRect.translate(1, 1);
    painter.setPen(isEnabled() ? QColor(Qt::black) : QColor(0x60, 0x20, 0x20));
    painter.setFont(font());
    painter.drawText(textRect.adjusted(2, 0, -2, 0), Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextWordWrap, text());

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(3, 3, -3, -3);
        option.backgroundColor = QColor(Qt::red);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void AniPushButton::keyPressEvent(QKeyEvent* event)
{
    // Enter on the keypad arrives with KeypadModifier set, so that bit is masked out first;
    // Ctrl+Enter still fails the test and goes to the base class, as Space does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Shows the pressed face for a moment; clicked() is emitted when a timer ends, after this
        // handler has returned.
        animateClick();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}
