// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

/// A label whose caption change is an event: setting a new caption emits
/// captionChanged before setCaption returns, so handlers nest synchronously.
class CaptionLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CaptionLabel(QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption);

signals:
    void captionChanged(const QString& caption);
};
