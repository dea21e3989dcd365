#pragma once

#include "app/FormWindow.h"
#include "dice/DiceRoll.h"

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

    ResultsCopy* m_copy = nullptr;
};
