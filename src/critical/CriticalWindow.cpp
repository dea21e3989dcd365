// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/CriticalWindow.h"

#include "app/AniPushButton.h"
#include "app/CaptionLabel.h"
#include "app/FormNames.h"
#include "app/Palette.h"
#include "app/ResultsCopy.h"
#include "app/Rolls.h"
#include "app/WindowPlacement.h"
#include "critical/CriticalHit.h"
#include "critical/CriticalLogEntry.h"
#include "critical/CriticalSummary.h"
#include "critical/EffectTables.h"
#include "critical/GuideFootnote.h"
#include "critical/TailHit.h"
#include "log/SessionLog.h"

#include <QRadioButton>

#include <span>

namespace {
// clang-format off
constexpr WindowSpec kWindow{.name = FormNames::kCritical.data(), .caption = "Critical Hits", .widthTwips = 8340,
                             .heightTwips = 5604};
// clang-format on

using enum ControlKind;
// Flags shared by the option buttons. The first option of each frame adds Checked, so each group
// starts with a choice made.
constexpr unsigned kOption = Bold;

// clang-format off
constexpr ControlSpec kControls[] = {
    {.name = "Label1", .kind = Label, .caption = "Critical Hits", .box = {0, 120, 8412, 732}, .points = 28.2,
     .align = TextAlign::Center, .flags = RedText},
    {.name = "Frame1", .kind = Frame, .caption = "Weapon Size", .box = {120, 960, 2892, 1812}, .points = 10.2,
     .flags = RedText | Bold},
    {.name = "optML", .kind = Option, .caption = kWeaponSizeCaptions[0], .box = {120, 240, 1812, 372}, .points = 9,
     .flags = kOption | Checked, .parent = "Frame1"},
    {.name = "optMM", .kind = Option, .caption = kWeaponSizeCaptions[1], .box = {120, 600, 1812, 372}, .points = 9,
     .flags = kOption, .parent = "Frame1"},
    {.name = "optLM", .kind = Option, .caption = kWeaponSizeCaptions[2], .box = {120, 960, 2412, 372},
     .points = 9, .flags = kOption, .parent = "Frame1"},
    {.name = "optHM", .kind = Option, .caption = kWeaponSizeCaptions[3], .box = {120, 1320, 2652, 372},
     .points = 9, .flags = kOption, .parent = "Frame1"},
    {.name = "Frame2", .kind = Frame, .caption = "Weapon Type", .box = {3600, 960, 1452, 1812}, .points = 10.2,
     .flags = RedText | Bold},
    {.name = "optSlashing", .kind = Option, .caption = "Slashing", .box = {120, 360, 972, 372}, .points = 9,
     .flags = kOption | Checked, .parent = "Frame2"},
    {.name = "optPiercing", .kind = Option, .caption = "Piercing", .box = {120, 720, 972, 372}, .points = 9,
     .flags = kOption, .parent = "Frame2"},
    {.name = "optBlunt", .kind = Option, .caption = "Blunt", .box = {120, 1080, 972, 372}, .points = 9,
     .flags = kOption, .parent = "Frame2"},
    {.name = "Label3", .kind = Label, .caption = "VS", .box = {5160, 1320, 1212, 1092}, .points = 48,
     .align = TextAlign::Center},
    {.name = "Frame3", .kind = Frame, .caption = "Target", .box = {6480, 960, 1692, 1812}, .points = 10.2,
     .flags = RedText | Bold},
    {.name = "optHuman", .kind = Option, .caption = "Humanoids", .box = {120, 360, 1332, 372}, .points = 9,
     .flags = kOption | Checked, .parent = "Frame3"},
    {.name = "optAnimal", .kind = Option, .caption = "Animals", .box = {120, 720, 972, 372}, .points = 9,
     .flags = kOption, .parent = "Frame3"},
    {.name = "optMonster", .kind = Option, .caption = "Monsters", .box = {120, 1080, 1212, 372}, .points = 9,
     .flags = kOption, .parent = "Frame3"},
    {.name = "Label2", .kind = Label, .caption = "Area Hit", .box = {240, 3120, 852, 252}, .points = 9,
     .align = TextAlign::Right, .flags = Bold},
    {.name = "lblAreaHit", .kind = Label, .caption = "", .box = {1320, 3120, 4212, 252}, .points = 9,
     .flags = Border},
    {.name = "Label5", .kind = Label, .caption = "0", .box = {5760, 3120, 612, 252}, .points = 9,
     .align = TextAlign::Center, .flags = Bold},
    {.name = "abRoll", .kind = AniButton, .caption = "&Roll", .box = {6840, 3120, 1092, 372}},
    {.name = "Label4", .kind = Label, .caption = "Effect", .box = {480, 3600, 612, 252}, .points = 9,
     .align = TextAlign::Right, .flags = Bold},
    {.name = "lblEffect", .kind = Label, .caption = "", .box = {1320, 3600, 4212, 852}, .points = 9,
     .flags = Border | WordWrap},
    {.name = "apClose", .kind = AniButton, .caption = "&Close", .box = {6840, 3720, 1092, 372}},
    {.name = "Label6", .kind = Label, .caption = "0", .box = {5760, 3840, 612, 252}, .points = 9,
     .align = TextAlign::Center, .flags = Bold},
    {.name = "Label7", .kind = Label,
     .caption = "For complete instructions on bleeding, areas injured etc.  Refer to the Bloodwork guide",
     .box = {1560, 4920, 4452, 492}, .points = 9, .align = TextAlign::Center, .flags = Bold | WordWrap},
};
// clang-format on

template <class T> struct OptionChoice
{
    // Must equal the control's name in kControls, since findOptions looks the button up by it.
    const char* option;
    T value;
};

// The order matters beyond this table: a row's position is the size index written to the log, and
// kWeaponSizeCaptions follows the same order. The first row also serves as the fallback when no
// button is checked.
constexpr OptionChoice<WeaponSize> kSizeOptions[] = {
    {"optML", WeaponSize::Smaller},
    {"optMM", WeaponSize::Equal},
    {"optLM", WeaponSize::OneLarger},
    {"optHM", WeaponSize::TwoOrMoreLarger},
};

constexpr OptionChoice<WeaponType> kTypeOptions[] = {
    {"optSlashing", WeaponType::Slashing},
    {"optPiercing", WeaponType::Piercing},
    {"optBlunt", WeaponType::Blunt},
};

constexpr OptionChoice<TargetKind> kTargetOptions[] = {
    {"optHuman", TargetKind::Humanoid},
    {"optAnimal", TargetKind::Animal},
    {"optMonster", TargetKind::Monster},
};

// The option buttons of a group, in the order of its choices.
template <class T, std::size_t N>
void findOptions(const FormWindow& window, const OptionChoice<T> (&options)[N], std::array<QRadioButton*, N>& buttons)
{
    // N is deduced from both arrays, so a table and a button array of different lengths do not
    // compile.
    for (std::size_t k = 0; k < N; ++k)
        buttons[k] = window.control<QRadioButton>(options[k].option);
}

// The checked button's index in its group; the group's size if none is checked.
std::size_t checkedIndex(std::span<QRadioButton* const> buttons)
{
    for (std::size_t k = 0; k < buttons.size(); ++k)
        if (buttons[k]->isChecked())
            return k;
    // The group's size is never a valid index, so callers test for it before they index anything.
    return buttons.size();
}

// Turns the checked button into its enum value: with optLM checked, k is 2 and the result is
// OneLarger. With none checked it gives the first row's value, the same option that kControls
// starts as checked.
template <class T, std::size_t N>
T chosen(const OptionChoice<T> (&options)[N], const std::array<QRadioButton*, N>& buttons)
{
    const std::size_t k = checkedIndex(buttons);
    return k < N ? options[k].value : options[0].value;
}

// Takes the caption from the button itself, so the summary repeats what the window shows. Unlike
// chosen(), it has no fallback option: with none checked the caption is empty.
template <std::size_t N> QString chosenCaption(const std::array<QRadioButton*, N>& buttons)
{
    const std::size_t k = checkedIndex(buttons);
    return k < N ? buttons[k]->text() : QString();
}
} // namespace

// Builds a complete CriticalWindow for each call and never shows it, so it needs a running
// QApplication and is costly to call in a tight loop.
bool effectFits(const QString& text)
{
    // Measured in the window's own box, as the window lays the text out.
    CriticalWindow window;
    auto* effect = window.control<CaptionLabel>("lblEffect");
    // The contents rectangle is the room inside the label's frame, which is smaller than the box
    // given in kControls.
    const QRect box = effect->contentsRect();
    effect->setCaption(text);
    // The width is fixed and the wrapped height is compared with it; a text that fills the box
    // exactly still fits.
    return effect->heightForWidth(box.width()) <= box.height();
}

CriticalWindow::CriticalWindow(QWidget* parent) : FormWindow(kWindow, parent)
{
    // The window's own foreground is white; every control carries its own colour.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, WyrmholdPalette::white());
    setPalette(palette);

    // Has to come before the lookups below, which find the controls by the names given in
    // kControls.
    buildControls(this, kControls);
    findOptions(*this, kSizeOptions, m_sizeOptions);
    findOptions(*this, kTypeOptions, m_typeOptions);
    findOptions(*this, kTargetOptions, m_targetOptions);
    // Label5 holds the location roll beside the area, and Label6 the severity roll beside the
    // effect. Both show 0 until the first roll.
    m_locationRoll = control<CaptionLabel>("Label5");
    m_areaHit = control<CaptionLabel>("lblAreaHit");
    m_severityRoll = control<CaptionLabel>("Label6");
    m_effect = control<CaptionLabel>("lblEffect");
    chainTabOrder(this, {"optML", "optMM", "optLM", "optHM", "optSlashing", "optPiercing", "optBlunt", "optHuman",
                         "optAnimal", "optMonster", "abRoll", "apClose"});
    m_copy = new ResultsCopy(this);
    addAction(SessionLog::instance().createAction(this));
    // The lambda reads m_tailHit when it is called, not now, so it gives the line of the latest
    // roll, and an empty one before the first roll.
    GuideFootnote::attach(this, control<CaptionLabel>("Label7"), m_effect, [this] { return m_tailHit; });
    // A window opened beside this one (the guide) leaves the effect and the Roll button in view.
    WindowPlacement::keepUncovered(m_effect);
    WindowPlacement::keepUncovered(control<AniPushButton>("abRoll"));

    connect(control<AniPushButton>("abRoll"), &AniPushButton::clicked, this, &CriticalWindow::abRoll_Click);
    connect(control<AniPushButton>("apClose"), &AniPushButton::clicked, this, &CriticalWindow::apClose_Click);
}

// Reads the three choices once, then makes two draws, location first and severity second. The area
// depends on target and location, the effect on weapon, target, location and severity. Copy text
// and log entry are made last, from the finished captions.
void CriticalWindow::abRoll_Click()
{
    // Comes before both draws, so location and severity are taken from the same reseeded sequence.
    ReseedRandom();
    const auto size = chosen(kSizeOptions, m_sizeOptions);
    const auto weapon = chosen(kTypeOptions, m_typeOptions);
    const auto target = chosen(kTargetOptions, m_targetOptions);
    const Integer location = rollHitLocation();
    m_locationRoll->setCaption(FormatInteger(location));
    m_areaHit->setCaption(LookUpAreaHit(target, location));
    // The range depends on the weapon size alone: Equal uses {6, 2}, giving 2 ... 8, whatever the
    // location was.
    const Integer severity = RollSeverity(size);
    m_severityRoll->setCaption(FormatInteger(severity));
    m_effect->setCaption(LookUpEffect(weapon, target, location, severity));
    // The window shows the leg's effect as designed; the guide and the log say what it is for a snake.
    m_tailHit = tailHitLine(weapon, target, location, severity);

    // The results are read back from the labels, so this must follow every setCaption above;
    // otherwise the summary would mix in values from the previous roll.
    const CriticalSummary hit{
        .weaponSize = chosenCaption(m_sizeOptions),
        .weaponType = chosenCaption(m_typeOptions),
        .target = chosenCaption(m_targetOptions),
        .locationRoll = m_locationRoll->caption(),
        .severityRoll = m_severityRoll->caption(),
        .areaHit = m_areaHit->caption(),
        .effect = m_effect->caption(),
    };
    m_copy->setResults(criticalSummaryText(hit));
    // The log needs the option's position rather than its enum value. With none checked it is
    // recorded as 0, which agrees with chosen() having rolled for the first option.
    const std::size_t sizeIndex = checkedIndex(m_sizeOptions);
    // The house flag is asked for with the same four values that LookUpEffect was given, so it
    // speaks of the effect just shown.
    SessionLog::instance().record(
        this, CriticalLog::entry(hit, sizeIndex < std::size(kSizeOptions) ? static_cast<int>(sizeIndex) : 0, m_tailHit,
                                 isHouseEffect(weapon, target, location, severity)));
}

void CriticalWindow::apClose_Click()
{
    unload();
}

void CriticalWindow::closeRequested()
{
    // Takes the same path as the Close button, so a close request also unloads the window instead
    // of only hiding it.
    apClose_Click();
}
