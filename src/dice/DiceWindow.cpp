// SPDX-License-Identifier: GPL-3.0-or-later
#include "dice/DiceWindow.h"

#include "app/AniPushButton.h"
#include "app/FormNames.h"
#include "app/Messages.h"
#include "app/ResultsCopy.h"
#include "dice/DiceLogEntry.h"
#include "dice/DiceSummary.h"
#include "log/SessionLog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <iterator>

namespace {
// clang-format off
constexpr WindowSpec kWindow{.name = FormNames::kDice.data(), .caption = "Dice Rolls", .widthTwips = 4488,
                             .heightTwips = 4752, .icon = ":/wyrmhold/icon-die.png", .style = WindowStyle::Tool};

// Text size of the labels above the fields and the results; the title sets its own.
constexpr double kFieldPoints = 10.2;
// Fixed-size labels wrap at word boundaries: the two per-die labels are wider than
// their boxes and so keep their leading sign in view.
constexpr unsigned kFieldLabel = Bold | WordWrap;
// Result boxes are locked, where the boxes for dice, bonus and penalty take typed input.
constexpr unsigned kResultBox = Locked;

// One row for each control that buildControls makes. The names are keys: the buddy entries, the
// tab order, kResultBoxes and the control() lookups repeat them as text, so a name changed here
// must be changed there too. The kind has to fit the widget type asked for in the lookup. The
// result boxes form a grid, four to a row, 960 apart across and 360 apart down: txtResult6 is
// second in the second row, so it sits at 360 + 960 = 1320 and 2880 + 360 = 3240.
constexpr ControlSpec kControls[] = {
    {.name = "Label7", .kind = ControlKind::Label, .caption = "Dice Rolls", .box = {0, 120, 4452, 852}, .points = 28.2,
     .align = TextAlign::Center, .flags = RedText},
    {.name = "Label1", .kind = ControlKind::Label, .caption = "# Of dice", .box = {360, 960, 1092, 252},
     .points = kFieldPoints, .align = TextAlign::Center, .flags = kFieldLabel, .buddy = "txtNOD"},
    {.name = "Label2", .kind = ControlKind::Label, .caption = "Sides on Dice", .box = {1560, 960, 1332, 252},
     .points = kFieldPoints, .align = TextAlign::Center, .flags = kFieldLabel, .buddy = "txtNOS"},
    {.name = "Label6", .kind = ControlKind::Label, .caption = "# Of results", .box = {3000, 960, 1332, 252},
     .points = kFieldPoints, .align = TextAlign::Center, .flags = kFieldLabel, .buddy = "cbRes"},
    {.name = "txtNOD", .kind = ControlKind::TextBox, .caption = "1", .box = {480, 1200, 852, 288},
     .flags = TypedInput},
    {.name = "txtNOS", .kind = ControlKind::ComboEdit, .caption = "4", .box = {1800, 1200, 852, 288}},
    {.name = "cbRes", .kind = ControlKind::ComboList, .box = {3240, 1200, 852, 288}},
    {.name = "Label4", .kind = ControlKind::Label, .caption = "+ To each die roll", .box = {720, 1680, 1332, 252},
     .points = kFieldPoints, .align = TextAlign::Center, .flags = kFieldLabel, .buddy = "txtPlus"},
    {.name = "Label5", .kind = ControlKind::Label, .caption = "- To each die roll", .box = {2280, 1680, 1212, 252},
     .points = kFieldPoints, .align = TextAlign::Center, .flags = kFieldLabel, .buddy = "txtMin"},
    {.name = "txtPlus", .kind = ControlKind::TextBox, .caption = "0", .box = {960, 1920, 852, 288},
     .flags = TypedInput},
    {.name = "txtMin", .kind = ControlKind::TextBox, .caption = "0", .box = {2400, 1920, 852, 288},
     .flags = TypedInput},
    {.name = "Label3", .kind = ControlKind::Label, .caption = "Results", .box = {1800, 2520, 972, 252},
     .points = kFieldPoints, .align = TextAlign::Center, .flags = kFieldLabel},
    {.name = "txtResult1", .kind = ControlKind::TextBox, .box = {360, 2880, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "txtResult2", .kind = ControlKind::TextBox, .box = {1320, 2880, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "txtResult3", .kind = ControlKind::TextBox, .box = {2280, 2880, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "txtResult4", .kind = ControlKind::TextBox, .box = {3240, 2880, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "txtResult5", .kind = ControlKind::TextBox, .box = {360, 3240, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "txtResult6", .kind = ControlKind::TextBox, .box = {1320, 3240, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "txtResult7", .kind = ControlKind::TextBox, .box = {2280, 3240, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "txtResult8", .kind = ControlKind::TextBox, .box = {3240, 3240, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "txtResult9", .kind = ControlKind::TextBox, .box = {360, 3600, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "txtResult10", .kind = ControlKind::TextBox, .box = {1320, 3600, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "txtResult11", .kind = ControlKind::TextBox, .box = {2280, 3600, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "txtResult12", .kind = ControlKind::TextBox, .box = {3240, 3600, 852, 288}, .align = TextAlign::Center,
     .flags = kResultBox},
    {.name = "abRoll", .kind = ControlKind::AniButton, .caption = "&Roll", .box = {960, 4200, 1092, 372}},
    {.name = "apClose", .kind = ControlKind::AniButton, .caption = "&Close", .box = {2640, 4200, 1092, 372}},
};
// clang-format on

constexpr std::array<const char*, std::tuple_size_v<DiceResults>> kResultBoxes = {
    "txtResult1", "txtResult2", "txtResult3", "txtResult4",  "txtResult5",  "txtResult6",
    "txtResult7", "txtResult8", "txtResult9", "txtResult10", "txtResult11", "txtResult12"};

// Only suggestions for the sides box, which also takes typed text; rollDice works from whatever
// text stands there.
constexpr const char* kSides[] = {"4", "6", "8", "10", "12", "20", "100"};
} // namespace

// The order of the steps matters: the controls must exist before control() can look them up, and
// m_sides and m_shown must be set before fillLists uses them.
DiceWindow::DiceWindow(QWidget* parent) : FormWindow(kWindow, parent)
{
    buildControls(this, kControls);
    // The chain names all nineteen controls that are not labels. It does not follow the layout:
    // txtNOS comes last, and txtResult12 comes right after txtResult1.
    chainTabOrder(this, {"txtNOD", "cbRes", "txtPlus", "txtMin", "abRoll", "apClose", "txtResult1", "txtResult12",
                         "txtResult2", "txtResult3", "txtResult5", "txtResult6", "txtResult4", "txtResult7",
                         "txtResult9", "txtResult10", "txtResult8", "txtResult11", "txtNOS"});
    m_dice = control<QLineEdit>("txtNOD");
    m_sides = control<QComboBox>("txtNOS");
    m_bonus = control<QLineEdit>("txtPlus");
    m_penalty = control<QLineEdit>("txtMin");
    m_shown = control<QComboBox>("cbRes");
    // The result boxes have no label of their own beside them to name them.
    for (std::size_t k = 0; k < kResultBoxes.size(); ++k) {
        // Index k holds the box for result k + 1, the same order as DiceResults, so showResults
        // can copy index by index.
        m_results[k] = control<QLineEdit>(kResultBoxes[k]);
        m_results[k]->setAccessibleName(QStringLiteral("Result %1").arg(k + 1));
    }
    fillLists();
    // Gets its text from abRoll_Click after each roll that succeeds; nothing is handed to it
    // before the first one.
    m_copy = new ResultsCopy(this);
    // An action added to the window itself can answer to its shortcut without a menu or button to
    // hold it.
    addAction(SessionLog::instance().createAction(this));

    connect(control<AniPushButton>("abRoll"), &AniPushButton::clicked, this, &DiceWindow::abRoll_Click);
    connect(control<AniPushButton>("apClose"), &AniPushButton::clicked, this, &DiceWindow::apClose_Click);
    m_dice->setFocus();
}

// Fills the two lists and sets what they show at the start: 4 sides, and no number of results
// chosen.
void DiceWindow::fillLists()
{
    for (const char* entry : kSides)
        m_sides->addItem(QString::fromUtf8(entry));
    // Filling selects the first entry; the box shows its own text with no entry chosen.
    m_sides->setCurrentIndex(-1);
    // Has to come after setCurrentIndex(-1), which empties the text of an editable box.
    m_sides->setEditText(QStringLiteral("4"));

    for (const char* entry : kShownChoices)
        m_shown->addItem(QString::fromUtf8(entry));
    // With no entry chosen the current text is empty and matches none of kShownChoices, so a roll
    // made before the user picks a number shows all twelve results.
    m_shown->setCurrentIndex(-1);
}

// Passes the texts on as they stand; rollDice converts them, and the summary and the log trim them
// where they need to.
DiceEntries DiceWindow::entries() const
{
    return {.dice = m_dice->text(),
            .sides = m_sides->currentText(),
            .bonus = m_bonus->text(),
            .penalty = m_penalty->text(),
            .shown = m_shown->currentText()};
}

// Empty results are written too: after a roll of twelve, a roll showing three clears the other
// nine boxes.
void DiceWindow::showResults(const DiceResults& results)
{
    for (std::size_t k = 0; k < results.size(); ++k)
        m_results[k]->setText(results[k]);
}

// Puts back the four starting texts but leaves m_shown alone, so the chosen number of results
// outlives a failed roll.
void DiceWindow::resetEntries()
{
    m_dice->setText(QStringLiteral("1"));
    m_sides->setEditText(QStringLiteral("4"));
    m_bonus->setText(QStringLiteral("0"));
    m_penalty->setText(QStringLiteral("0"));
}

// Makes one roll and passes it to the result boxes, the copy and the session log. The steps after
// the catch run only when the roll succeeded, so a failed one is neither copied nor logged.
void DiceWindow::abRoll_Click()
{
    // Read once, so that the roll, the copied text and the log entry all work from the same texts.
    const DiceEntries typed = entries();
    DiceResults results;
    // TypeMismatch and Overflow are both caught as ConversionError, so 40000 dice bring up the
    // same message as a letter does.
    try {
        results = rollDice(typed);
    } catch (const ConversionError&) {
        // A failed roll leaves the previous results on screen.
        Messages::inform(this, QStringLiteral("Invalid Character"));
        resetEntries();
        return;
    }
    showResults(results);
    m_copy->setResults(diceSummary(typed, results));
    SessionLog::instance().record(this, DiceLog::entry(typed, results));
}

void DiceWindow::apClose_Click()
{
    unload();
}

// Takes the same way out as the Close button, so a step added to apClose_Click covers both.
void DiceWindow::closeRequested()
{
    apClose_Click();
}
