// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

/// A command button drawn from two red faces (light-centred, and darker when
/// pressed) with its caption over them; the caption's "&" letter is its
/// access key. Takes focus, shows it, and clicks on Space, Enter or Return.
class AniPushButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit AniPushButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
