// SPDX-License-Identifier: GPL-3.0-or-later
#include "morale/MoraleRollWindow.h"

#include "app/AniPushButton.h"
#include "app/CaptionLabel.h"
#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/ResultsCopy.h"
#include "log/SessionLog.h"
#include "morale/MoraleCheck.h"
#include "morale/MoraleLogEntry.h"
#include "morale/MoraleState.h"
#include "morale/MoraleSummary.h"

namespace {
// clang-format off
constexpr WindowSpec kWindow{.name = FormNames::kMoraleRoll.data(), .caption = "Morale Rolls", .widthTwips = 5412,
                             .heightTwips = 3012};

constexpr double kLabelPoints = 10.8;

constexpr ControlSpec kControls[] = {
    {.name = "Label7", .kind = ControlKind::Label, .caption = "Morale", .box = {0, 120, 5412, 612}, .points = 28.2,
     .align = TextAlign::Center, .flags = RedText},
    {.name = "abMorale", .kind = ControlKind::AniButton, .caption = "&Morale Rating", .box = {360, 960, 1932, 372}},
    {.name = "abSituation", .kind = ControlKind::AniButton, .caption = "&Situation Modifiers",
     .box = {360, 1440, 2412, 372}},
    {.name = "abRoll", .kind = ControlKind::AniButton, .caption = "&Roll", .box = {360, 1920, 972, 372}},
    {.name = "abClose", .kind = ControlKind::AniButton, .caption = "&Close", .box = {360, 2400, 972, 372}},
    {.name = "Label2", .kind = ControlKind::Label, .caption = "Roll", .box = {3000, 1080, 372, 252},
     .points = kLabelPoints, .buddy = "lblRoll"},
    {.name = "lblRoll", .kind = ControlKind::Label, .caption = "0", .box = {4320, 1080, 612, 252},
     .points = kLabelPoints, .align = TextAlign::Center, .flags = Border},
    {.name = "Label5", .kind = ControlKind::Label, .caption = "Adjustments", .box = {3000, 1440, 1092, 252},
     .points = kLabelPoints, .buddy = "lblAdj"},
    {.name = "lblAdj", .kind = ControlKind::Label, .caption = kInitialTotal, .box = {4320, 1440, 612, 252},
     .points = kLabelPoints, .align = TextAlign::Center, .flags = Border},
    {.name = "Label3", .kind = ControlKind::Label, .caption = "Morale", .box = {3000, 1800, 1092, 252},
     .points = kLabelPoints, .buddy = "lblMorale"},
    {.name = "lblMorale", .kind = ControlKind::Label, .caption = kInitialRating, .box = {4320, 1800, 612, 252},
     .points = kLabelPoints, .align = TextAlign::Center, .flags = Border},
    {.name = "Label4", .kind = ControlKind::Label, .caption = "Suceeded", .box = {3000, 2160, 972, 252},
     .points = kLabelPoints, .buddy = "lblSuc"},
    {.name = "lblSuc", .kind = ControlKind::Label, .caption = "True/False", .box = {4320, 2160, 972, 252},
     .points = kLabelPoints, .align = TextAlign::Center, .flags = Border},
};
// clang-format on
} // namespace

MoraleRollWindow::MoraleRollWindow(MoraleState& state, QWidget* parent) : FormWindow(kWindow, parent), m_state(state)
{
    buildControls(this, kControls);
    chainTabOrder(this, {"abMorale", "abRoll", "abSituation", "abClose"});
    m_copy = new ResultsCopy(this);
    addAction(SessionLog::instance().createAction(this));
    m_roll = control<CaptionLabel>("lblRoll");
    m_adjustment = control<CaptionLabel>("lblAdj");
    m_rating = control<CaptionLabel>("lblMorale");
    m_outcome = control<CaptionLabel>("lblSuc");

    connect(control<AniPushButton>("abMorale"), &AniPushButton::clicked, this, &MoraleRollWindow::abMorale_Click);
    connect(control<AniPushButton>("abSituation"), &AniPushButton::clicked, this, &MoraleRollWindow::abSituation_Click);
    connect(control<AniPushButton>("abRoll"), &AniPushButton::clicked, this, &MoraleRollWindow::abRoll_Click);
    connect(control<AniPushButton>("abClose"), &AniPushButton::clicked, this, &MoraleRollWindow::abClose_Click);

    // The rating and modifier windows outlive this one; while they are loaded,
    // show what the check will use rather than the designed captions.
    const FormRegistry& registry = FormRegistry::instance();
    if (registry.loaded(FormNames::kMoraleRating))
        m_rating->setCaption(m_state.rating());
    if (registry.loaded(FormNames::kSituation))
        m_adjustment->setCaption(m_state.totalText());
    connect(&m_state, &MoraleState::ratingChanged, m_rating, &CaptionLabel::setCaption);
    connect(&m_state, &MoraleState::totalChanged, m_adjustment, &CaptionLabel::setCaption);

    control<AniPushButton>("abMorale")->setFocus();
}

void MoraleRollWindow::closeRequested()
{
    abClose_Click();
}

void MoraleRollWindow::abMorale_Click()
{
    FormRegistry::instance().showModal(FormNames::kMoraleRating);
}

void MoraleRollWindow::abSituation_Click()
{
    FormRegistry::instance().showModal(FormNames::kSituation);
}

void MoraleRollWindow::abRoll_Click()
{
    const Integer roll = rollMorale();
    m_roll->setCaption(FormatInteger(roll));

    // The entries are those of the rating and modifier windows: one not loaded
    // yet is loaded, hidden and with its defaults, as its first showing has it.
    FormRegistry& registry = FormRegistry::instance();
    registry.load(FormNames::kSituation);
    registry.load(FormNames::kMoraleRating);
    const QString total = m_state.totalText();
    const QString rating = m_state.rating();
    Integer target = 0;
    try {
        target = moraleTarget(rating, total);
    } catch (const ConversionError&) {
        // The rating window never hides with a rating that is not a number,
        // so this is not reached from the windows; the roll stays shown.
        // Without an outcome there is no check to copy.
        m_copy->setResults(QString());
        return;
    }
    const QString outcome = moraleResultText(moraleSucceeds(target, roll));
    m_outcome->setCaption(outcome);
    // The check's own rating and total: the mirrors may change before the next roll.
    const MoraleSummary check{rating, total, FormatInteger(roll), outcome};
    m_copy->setResults(moraleSummaryText(check));
    SessionLog::instance().record(this, MoraleLog::entry(check));
}

void MoraleRollWindow::abClose_Click()
{
    unload();
}
