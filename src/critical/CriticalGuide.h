// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class GuideWindow;
class QLabel;
class QWidget;

/// Makes a label act as a link: a pointing hand over it, a click on it (or a
/// screen reader's press) emits activated(), and screen readers read it as a
/// link with the label's text. Its look is left as it is.
class LabelLink : public QObject
{
    Q_OBJECT

public:
    explicit LabelLink(QLabel* label);

signals:
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace CriticalGuide {
/// Opens the Bloodwork guide over `window` (reusing one already open there),
/// scrolled to the first term that `effect` uses.
GuideWindow* open(QWidget* window, const QString& effect);

/// Label7 of the critical-hit window opens the guide when clicked, and so does
/// F1 anywhere in the window; the guide opens at the first term of the effect
/// that `effect` shows at that moment.
void attach(QWidget* window, QLabel* label7, const QLabel* effect);
} // namespace CriticalGuide
