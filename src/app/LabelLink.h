// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QLabel;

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
