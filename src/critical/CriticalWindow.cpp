#include "critical/CriticalWindow.h"

#include "app/AniPushButton.h"
#include "app/CaptionLabel.h"
#include "app/FormRegistry.h"
#include "app/Palette.h"
#include "app/ResultsCopy.h"
#include "app/Rolls.h"
#include "critical/CriticalHit.h"
#include "critical/CriticalSummary.h"
#include "critical/EffectTables.h"

#include <QRadioButton>

#include <span>

namespace
{
constexpr WindowSpec kWindow{.name = "frmCritical", .caption = "Critical Hits", .widthTwips = 8340,
                             .heightTwips = 5604};

using enum ControlKind;
constexpr unsigned kOption = Bold;

// clang-format off
constexpr ControlSpec kControls[] = {
    {.name = "Label1", .kind = Label, .caption = "Critical Hits", .box = {0, 120, 8412, 732}, .points = 28.2,
     .align = TextAlign::Center, .flags = RedText},
    {.name = "Frame1", .kind = Frame, .caption = "Weapon Size", .box = {120, 960, 2892, 1812}, .points = 10.2,
     .flags = RedText | Bold},
    {.name = "optML", .kind = Option, .caption = "Smaller than target", .box = {120, 240, 1812, 372}, .points = 9,
     .flags = kOption | Checked, .parent = "Frame1"},
    {.name = "optMM", .kind = Option, .caption = "Equal to target size", .box = {120, 600, 1812, 372}, .points = 9,
     .flags = kOption, .parent = "Frame1"},
    {.name = "optLM", .kind = Option, .caption = "One size larger than target", .box = {120, 960, 2412, 372},
     .points = 9, .flags = kOption, .parent = "Frame1"},
    {.name = "optHM", .kind = Option, .caption = "Two sizes or larger than target", .box = {120, 1320, 2652, 372},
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

template <class T>
struct OptionChoice
{
    const char* option;
    T value;
};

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

template <class T>
T chosen(const FormWindow& window, std::span<const OptionChoice<T>> options)
{
    for (const OptionChoice<T>& choice : options)
        if (window.control<QRadioButton>(choice.option)->isChecked())
            return choice.value;
    return options.front().value;
}

template <class T>
QString chosenCaption(const FormWindow& window, std::span<const OptionChoice<T>> options)
{
    for (const OptionChoice<T>& choice : options)
        if (const auto* option = window.control<QRadioButton>(choice.option); option->isChecked())
            return option->text();
    return {};
}
} // namespace

CriticalWindow::CriticalWindow(QWidget* parent) : FormWindow(kWindow, parent)
{
    // The window's own foreground is white; every control carries its own colour.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, WyrmholdPalette::white());
    setPalette(palette);

    buildControls(this, kControls);
    // A long effect fills the box from its top line down, not from the middle.
    control<CaptionLabel>("lblEffect")->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chainTabOrder(this, {"optML", "optMM", "optLM", "optHM", "optSlashing", "optPiercing", "optBlunt", "optHuman",
                         "optAnimal", "optMonster", "abRoll", "apClose"});
    m_copy = new ResultsCopy(this);

    connect(control<AniPushButton>("abRoll"), &AniPushButton::clicked, this, &CriticalWindow::abRoll_Click);
    connect(control<AniPushButton>("apClose"), &AniPushButton::clicked, this, &CriticalWindow::apClose_Click);
}

void CriticalWindow::abRoll_Click()
{
    ReseedRandom();
    const auto size = chosen<WeaponSize>(*this, kSizeOptions);
    const auto weapon = chosen<WeaponType>(*this, kTypeOptions);
    const auto target = chosen<TargetKind>(*this, kTargetOptions);
    const Integer location = rollHitLocation();
    control<CaptionLabel>("Label5")->setCaption(FormatInteger(location));
    control<CaptionLabel>("lblAreaHit")->setCaption(LookUpAreaHit(target, location));
    const Integer severity = RollSeverity(size);
    control<CaptionLabel>("Label6")->setCaption(FormatInteger(severity));
    control<CaptionLabel>("lblEffect")->setCaption(LookUpEffect(weapon, target, location, severity));

    m_copy->setResults(criticalSummaryText({
        .weaponSize = chosenCaption<WeaponSize>(*this, kSizeOptions),
        .weaponType = chosenCaption<WeaponType>(*this, kTypeOptions),
        .target = chosenCaption<TargetKind>(*this, kTargetOptions),
        .locationRoll = control<CaptionLabel>("Label5")->caption(),
        .severityRoll = control<CaptionLabel>("Label6")->caption(),
        .areaHit = control<CaptionLabel>("lblAreaHit")->caption(),
        .effect = control<CaptionLabel>("lblEffect")->caption(),
    }));
}

void CriticalWindow::apClose_Click()
{
    FormRegistry::instance().unload(QStringLiteral("frmCritical"));
}

void CriticalWindow::closeRequested()
{
    apClose_Click();
}
