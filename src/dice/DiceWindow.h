// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FormWindow.h"
#include "dice/DiceRoll.h"

#include <array>

class QComboBox;
class QLineEdit;
class ResultsCopy;

/// The dice roller: number of dice, sides, bonus and penalty per die in,
/// up to twelve results out.
class DiceWindow : public FormWindow
{
    Q_OBJECT

public:
    explicit DiceWindow(QWidget* parent = nullptr);

protected:
    void closeRequested() override;

private:
    void fillLists();
    DiceEntries entries() const;
    void showResults(const DiceResults& results);
    void resetEntries();

    void abRoll_Click();
    void apClose_Click();

    QLineEdit* m_dice = nullptr;
    QComboBox* m_sides = nullptr;
    QLineEdit* m_bonus = nullptr;
    QLineEdit* m_penalty = nullptr;
    QComboBox* m_shown = nullptr;
    std::array<QLineEdit*, std::tuple_size_v<DiceResults>> m_results{};
    ResultsCopy* m_copy = nullptr;
};
