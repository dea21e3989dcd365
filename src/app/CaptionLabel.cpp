// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CaptionLabel.h"

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) {}

void CaptionLabel::setCaption(const QString& caption)
{
    if (caption == text())
        return;
    // The label's accessible name is its text: QLabel::setText tells a screen
    // reader of the new name itself, once, unless a fixed name was given to it.
    setText(caption);
    emit captionChanged(caption);
}
