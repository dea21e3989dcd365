// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

/// The morale checker's entries, shared by its three windows: the rating as
/// typed or picked, and the total of the ticked situation modifiers.
class MoraleState : public QObject
{
    Q_OBJECT

public:
    explicit MoraleState(QObject* parent = nullptr);

    QString rating() const { return m_rating; }
    /// Emits ratingChanged when the rating differs from the one held.
    void setRating(const QString& rating);

    int total() const { return m_total; }
    /// The total as it is shown: FormatReal of the number.
    QString totalText() const;
    /// Emits totalChanged when the total differs from the one held.
    void setTotal(int total);
    /// Adds `modifier` when its situation was ticked, takes it off when it was cleared.
    void adjust(int modifier, bool ticked);

signals:
    void ratingChanged(const QString& rating);
    void totalChanged(const QString& totalText);

private:
    QString m_rating;
    int m_total = 0;
};
