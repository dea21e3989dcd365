#pragma once

#include "app/FormWindow.h"

#include <QString>

class QLineEdit;

/// Sets the morale rating: a creature category or a typed rating from 0 to 20.
/// Lives hidden between showings, keeping its category and text.
class MoraleRatingWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit MoraleRatingWindow(QWidget* parent = nullptr);

    /// The rating text (txtMoral), as the morale check reads it.
    QString ratingText() const;

protected:
    void closeRequested() override;

private:
    void Moral_Click(int Index);
    void txtMoral_Change();
    void abOk_Click();

    QLineEdit* m_rating = nullptr;
};
