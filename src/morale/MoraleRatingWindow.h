// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormWindow.h"

class MoraleState;
class QLineEdit;

/// Sets the morale rating: a creature category or a typed rating from 0 to 20.
/// Lives hidden between showings, keeping its category and text.
class MoraleRatingWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit MoraleRatingWindow(MoraleState& state, QWidget* parent = nullptr);

protected:
    void closeRequested() override;

private:
    void Moral_Click(int Index);
    void txtMoral_Change();
    void abOk_Click();

    MoraleState& m_state;
    QLineEdit* m_rating = nullptr;
};
