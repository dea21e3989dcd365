// SPDX-License-Identifier: GPL-3.0-or-later
#include "morale/WrappedCaption.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

// Fills lines greedily with the caption's words, measured in the button's font against the width
// its style leaves beside the indicator. Size, font and text must be set before the call, since
// nothing is measured again later.
void wrapCaption(QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->rect();
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QRect contents = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
    const QFontMetrics metrics(button->font());

    QStringList lines;
    QString line;
    const QStringList words = button->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // An empty line takes any word, so a word wider than the contents still gets a line of its
        // own.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > contents.width()) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The last line is still pending here.
    lines << line;
    button->setText(lines.join(QLatin1Char('\n')));
}
