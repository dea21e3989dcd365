#include "app/CaptionLabel.h"

#include <QAccessible>

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {}

void CaptionLabel::setCaption(const QString& caption)
{
    if (caption == text())
        return;
    setText(caption);
    // The label's accessible name is its text: tell a screen reader that it
    // changed (Qt's label does not), unless a fixed name was given to it.
    if (accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    emit captionChanged(caption);
}
