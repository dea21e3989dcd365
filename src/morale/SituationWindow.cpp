// SPDX-License-Identifier: GPL-3.0-or-later
#include "morale/SituationWindow.h"

#include "app/AniPushButton.h"
#include "app/CaptionLabel.h"
#include "app/FormNames.h"
#include "morale/MoraleCheck.h"
#include "morale/MoraleState.h"
#include "morale/SituationModifiers.h"
#include "morale/WrappedCaption.h"

#include <QCheckBox>

#include <array>

namespace {
// clang-format off
constexpr WindowSpec kWindow{.name = FormNames::kSituation.data(), .caption = "Situational Modifiers",
                             .widthTwips = 8532, .heightTwips = 4452};

constexpr auto kControls = [] {
    std::array<ControlSpec, kSituationModifiers.size() + 4> specs{};
    std::size_t row = 0;
    for (const SituationModifier& situation : kSituationModifiers) {
        specs[row++] = {.name = situation.name, .kind = ControlKind::CheckBox, .caption = situation.caption,
                        .box = {situation.left, situation.top, kSituationWidth, kSituationHeight}, .points = 7.8,
                        .flags = Bold};
    }
    specs[row++] = {.name = "Label1", .kind = ControlKind::Label, .caption = "Modifier", .box = {3480, 3480, 972, 252},
                    .points = 10.8, .buddy = "lblMod"};
    specs[row++] = {.name = "lblMod", .kind = ControlKind::Label, .caption = kInitialTotal,
                    .box = {4560, 3480, 732, 252}, .points = 10.8, .flags = Border};
    specs[row++] = {.name = "abOk", .kind = ControlKind::AniButton, .caption = "&Ok", .box = {360, 3840, 852, 372}};
    specs[row++] = {.name = "apUncheck", .kind = ControlKind::AniButton, .caption = "&Uncheck All",
                    .box = {1680, 3840, 1692, 372}};
    return specs;
}();
// clang-format on
} // namespace

SituationWindow::SituationWindow(MoraleState& state, QWidget* parent) : FormWindow(kWindow, parent), m_state(state)
{
    buildControls(this, kControls);
    // s2 to s5 come last among the boxes when tabbing.
    chainTabOrder(this, {"s1",  "s6",  "s7",  "s8",  "s9",  "s10", "s11", "s12",  "s13",
                         "s14", "s15", "s16", "s17", "s18", "s19", "s20", "s21",  "s22",
                         "s23", "s24", "s25", "s2",  "s3",  "s4",  "s5",  "abOk", "apUncheck"});

    static_assert(std::tuple_size_v<decltype(m_situations)> == kSituationModifiers.size());
    m_total = control<CaptionLabel>("lblMod");
    // A newly loaded sheet has nothing ticked: the total the check reads starts again too.
    m_state.setTotal(0);
    connect(&m_state, &MoraleState::totalChanged, m_total, &CaptionLabel::setCaption);
    for (std::size_t row = 0; row < kSituationModifiers.size(); ++row) {
        m_situations[row] = control<QCheckBox>(kSituationModifiers[row].name);
        wrapCaption(m_situations[row]);
        // toggled runs only on a real change of state, so setting a box to
        // the state it has adds or takes off nothing.
        connect(m_situations[row], &QCheckBox::toggled, this,
                [this, row](bool ticked) { situation_Click(row, ticked); });
    }
    connect(control<AniPushButton>("abOk"), &AniPushButton::clicked, this, &SituationWindow::abOk_Click);
    connect(control<AniPushButton>("apUncheck"), &AniPushButton::clicked, this, &SituationWindow::apUncheck_Click);

    control<QCheckBox>("s1")->setFocus();
}

void SituationWindow::closeRequested()
{
    abOk_Click();
}

void SituationWindow::situation_Click(std::size_t row, bool ticked)
{
    m_state.adjust(kSituationModifiers[row].modifier, ticked);
}

void SituationWindow::apUncheck_Click()
{
    // Each ticked box takes its own modifier off through its handler.
    for (QCheckBox* situation : m_situations)
        situation->setChecked(false);
}

void SituationWindow::abOk_Click()
{
    hide();
}
