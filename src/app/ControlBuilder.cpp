// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ControlSpec.h"

#include "app/AniPushButton.h"
#include "app/Artwork.h"
#include "app/CaptionLabel.h"
#include "app/Fonts.h"
#include "app/Palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>

#include <cmath>

namespace {
QString plainCaption(const char* caption)
{
    QString text = QString::fromUtf8(caption);
    // "&&" is a literal ampersand, a single "&" marks the access key.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

Qt::Alignment alignmentOf(TextAlign align)
{
    switch (align) {
    case TextAlign::Center:
        return Qt::AlignCenter;
    case TextAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlign::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void applyFont(QWidget* widget, const ControlSpec& spec)
{
    if (spec.points <= 0)
        return;
    QFont font = timesNewRoman(spec.points);
    font.setBold(spec.flags & Bold);
    widget->setFont(font);
}

void applyTextColour(QWidget* widget, const ControlSpec& spec)
{
    QPalette palette = widget->palette();
    const QColor colour = (spec.flags & RedText) ? WyrmholdPalette::red() : WyrmholdPalette::yellow();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Window, WyrmholdPalette::black());
    widget->setPalette(palette);
}

QWidget* makeLabel(const ControlSpec& spec, QWidget* parent)
{
    auto* label = new CaptionLabel(parent);
    label->setText(QString::fromUtf8(spec.caption));
    // Wrapped text starts at the top of the box, as a fixed-size label's does.
    const Qt::Alignment align = alignmentOf(spec.align);
    label->setAlignment(spec.flags & WordWrap ? (align & Qt::AlignHorizontal_Mask) | Qt::AlignTop : align);
    label->setWordWrap(spec.flags & WordWrap);
    label->setTextFormat(Qt::PlainText);
    if (spec.flags & Border) {
        label->setFrameShape(QFrame::Box);
        label->setLineWidth(1);
        label->setAutoFillBackground(true);
    }
    applyTextColour(label, spec);
    return label;
}

QWidget* makeTextBox(const ControlSpec& spec, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setText(QString::fromUtf8(spec.caption));
    edit->setAlignment(alignmentOf(spec.align));
    edit->setReadOnly(spec.flags & Locked);
    edit->setPalette(QGuiApplication::palette());
    return edit;
}

QWidget* makeCombo(const ControlSpec& spec, QWidget* parent, bool editable)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setPalette(QGuiApplication::palette());
    if (editable) {
        // Typed text is taken as typed: completing "1" to a listed "10" would change the entry under the user.
        combo->setCompleter(nullptr);
        combo->setEditText(QString::fromUtf8(spec.caption));
    } else
        combo->setCurrentIndex(-1);
    return combo;
}

QWidget* makeControl(const ControlSpec& spec, QWidget* parent)
{
    switch (spec.kind) {
    case ControlKind::Label:
        return makeLabel(spec, parent);
    case ControlKind::TextBox:
        return makeTextBox(spec, parent);
    case ControlKind::ComboEdit:
        return makeCombo(spec, parent, true);
    case ControlKind::ComboList:
        return makeCombo(spec, parent, false);
    case ControlKind::Frame: {
        auto* frame = new QGroupBox(QString::fromUtf8(spec.caption), parent);
        applyTextColour(frame, spec);
        return frame;
    }
    case ControlKind::Option: {
        auto* option = new QRadioButton(QString::fromUtf8(spec.caption), parent);
        option->setChecked(spec.flags & Checked);
        applyTextColour(option, spec);
        return option;
    }
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(QString::fromUtf8(spec.caption), parent);
        box->setChecked(spec.flags & Checked);
        if (spec.flags & BoxAtRight)
            box->setLayoutDirection(Qt::RightToLeft);
        applyTextColour(box, spec);
        return box;
    }
    case ControlKind::Image: {
        auto* image = new QLabel(parent);
        image->setPixmap(Artwork::picture(QString::fromUtf8(spec.picture)));
        image->setScaledContents(true);
        return image;
    }
    case ControlKind::AniButton: {
        auto* button = new AniPushButton(parent);
        button->setText(QString::fromUtf8(spec.caption));
        return button;
    }
    case ControlKind::CommandButton:
        return new QPushButton(QString::fromUtf8(spec.caption), parent);
    case ControlKind::RichText: {
        auto* text = new QTextEdit(parent);
        text->setReadOnly(true);
        text->setPalette(QGuiApplication::palette());
        return text;
    }
    }
    return new QWidget(parent);
}

// Controls whose accessible name is their design caption. Labels are left
// out (their name follows their text), and so are the boxes, which show a
// value and are named by the label beside them.
bool namedByCaption(const ControlSpec& spec)
{
    switch (spec.kind) {
    case ControlKind::Frame:
    case ControlKind::Option:
    case ControlKind::CheckBox:
    case ControlKind::Image:
    case ControlKind::AniButton:
    case ControlKind::CommandButton:
        return true;
    case ControlKind::Label:
    case ControlKind::TextBox:
    case ControlKind::ComboEdit:
    case ControlKind::ComboList:
    case ControlKind::RichText:
        break;
    }
    return false;
}

bool takesTypedInput(const ControlSpec& spec)
{
    return spec.kind == ControlKind::TextBox || spec.kind == ControlKind::ComboEdit;
}

// The named child of `window`. A name that the window's design does not have
// is a fault in the design: it stops a debug build at once.
template <class T> T* namedChild(QWidget* window, const char* name, const char* where)
{
    auto* child = window->findChild<T*>(QString::fromUtf8(name));
    Q_ASSERT_X(
        child, where,
        qPrintable(
            QStringLiteral("%1 has no control named \"%2\"").arg(window->objectName(), QString::fromUtf8(name))));
    Q_UNUSED(where);
    return child;
}
} // namespace

int twipsToPixels(double twips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

void buildControls(QWidget* window, std::span<const ControlSpec> specs)
{
    for (const ControlSpec& spec : specs) {
        QWidget* parent = window;
        if (spec.parent)
            parent = namedChild<QWidget>(window, spec.parent, "buildControls");
        QWidget* control = makeControl(spec, parent ? parent : window);
        control->setObjectName(QString::fromUtf8(spec.name));
        control->setGeometry(twipsToPixels(spec.box.left), twipsToPixels(spec.box.top), twipsToPixels(spec.box.width),
                             twipsToPixels(spec.box.height));
        applyFont(control, spec);
        if (!takesTypedInput(spec) && spec.kind != ControlKind::RichText)
            control->setCursor(Qt::ArrowCursor);
        // A label's name is its current text, so a screen reader reads what it
        // shows and hears of every change; boxes are named by their labels below.
        if (namedByCaption(spec))
            control->setAccessibleName(plainCaption(spec.caption));
        if (spec.flags & Hidden)
            control->setVisible(false);
    }
    // Text and combo boxes are named by the label beside them. A label showing
    // a value keeps its text as its name: the caption beside it labels it (the
    // buddy's labelled-by relation) and describes it.
    for (const ControlSpec& spec : specs) {
        if (!spec.buddy)
            continue;
        auto* label = namedChild<QLabel>(window, spec.name, "buildControls");
        auto* target = namedChild<QWidget>(window, spec.buddy, "buildControls");
        if (!label || !target)
            continue;
        label->setBuddy(target);
        if (qobject_cast<QLabel*>(target))
            target->setAccessibleDescription(plainCaption(spec.caption));
        else
            target->setAccessibleName(plainCaption(spec.caption));
    }
}

void chainTabOrder(QWidget* window, std::initializer_list<const char*> names)
{
    QWidget* previous = nullptr;
    for (const char* name : names) {
        auto* widget = namedChild<QWidget>(window, name, "chainTabOrder");
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}
