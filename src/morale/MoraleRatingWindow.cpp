// SPDX-License-Identifier: GPL-3.0-or-later
#include "morale/MoraleRatingWindow.h"

#include "app/AniPushButton.h"
#include "app/FormNames.h"
#include "app/Messages.h"
#include "morale/MoraleCheck.h"
#include "morale/MoraleRatings.h"
#include "morale/MoraleState.h"
#include "morale/WrappedCaption.h"

#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <cstddef>

namespace {
// clang-format off
constexpr WindowSpec kWindow{.name = FormNames::kMoraleRating.data(), .caption = "Morale Ratings", .widthTwips = 6648,
                             .heightTwips = 3480};

constexpr std::array<const char*, kMoraleCategories.size()> kOptionNames = {
    "Moral(0)", "Moral(1)", "Moral(2)",  "Moral(3)",  "Moral(4)",  "Moral(5)",  "Moral(6)",
    "Moral(7)", "Moral(8)", "Moral(9)", "Moral(10)", "Moral(11)", "Moral(12)", "Moral(13)",
};

constexpr auto kControls = [] {
    std::array<ControlSpec, kMoraleCategories.size() + 3> specs{};
    std::size_t row = 0;
    for (std::size_t index = 0; index < kMoraleCategories.size(); ++index) {
        const MoraleCategory& category = kMoraleCategories[index];
        specs[row++] = {.name = kOptionNames[index], .kind = ControlKind::Option, .caption = category.caption,
                        .box = {category.left, category.top, category.width, kCategoryHeight}, .points = 9,
                        .flags = Bold};
    }
    specs[row++] = {.name = "Label1", .kind = ControlKind::Label, .caption = "Morale Rating",
                    .box = {480, 3000, 1332, 252}, .points = 10.8, .buddy = "txtMoral"};
    specs[row++] = {.name = "txtMoral", .kind = ControlKind::TextBox, .caption = kInitialRating,
                    .box = {1920, 3000, 1572, 288}, .flags = TypedInput};
    specs[row++] = {.name = "abOk", .kind = ControlKind::AniButton, .caption = "&Ok", .box = {3840, 3000, 852, 372}};
    return specs;
}();
// clang-format on
} // namespace

MoraleRatingWindow::MoraleRatingWindow(MoraleState& state, QWidget* parent)
    : FormWindow(kWindow, parent), m_state(state)
{
    buildControls(this, kControls);
    chainTabOrder(this,
                  {"Moral(0)", "Moral(1)", "Moral(2)", "Moral(3)", "Moral(4)", "Moral(5)", "Moral(6)", "Moral(7)",
                   "Moral(8)", "Moral(9)", "Moral(10)", "Moral(11)", "Moral(12)", "Moral(13)", "txtMoral", "abOk"});
    m_rating = control<QLineEdit>("txtMoral");
    // A newly loaded window starts from its design: so does the rating the check reads.
    m_state.setRating(m_rating->text());

    for (std::size_t index = 0; index < kOptionNames.size(); ++index) {
        wrapCaption(control<QRadioButton>(kOptionNames[index]));
        // clicked, not toggled: picking the selected category again after
        // typing puts its rating back.
        connect(control<QRadioButton>(kOptionNames[index]), &QRadioButton::clicked, this,
                [this, index] { Moral_Click(static_cast<int>(index)); });
    }
    connect(m_rating, &QLineEdit::textChanged, this, &MoraleRatingWindow::txtMoral_Change);
    connect(control<AniPushButton>("abOk"), &AniPushButton::clicked, this, &MoraleRatingWindow::abOk_Click);

    control<QRadioButton>(kOptionNames.front())->setFocus();
}

void MoraleRatingWindow::closeRequested()
{
    abOk_Click();
}

void MoraleRatingWindow::Moral_Click(int Index)
{
    m_rating->setText(categoryRatingText(Index));
}

void MoraleRatingWindow::txtMoral_Change()
{
    const QString rating = m_rating->text();
    m_state.setRating(rating);
    if (judgeRating(rating) != RatingVerdict::OutOfRange)
        return;
    Messages::inform(this, QString::fromUtf8(kRatingRangeMessage));
    // Runs this handler again, nested; the reset rating is in range, so it ends there.
    m_rating->setText(QString::fromUtf8(kResetRating));
}

void MoraleRatingWindow::abOk_Click()
{
    // A half-typed rating (empty, a lone sign, letters) is not left behind
    // for the morale check. A number with a fraction stays: the check counts
    // it by its floor.
    switch (judgeRating(m_rating->text())) {
    case RatingVerdict::Accepted:
        break;
    case RatingVerdict::NotANumber:
        Messages::inform(this, QString::fromUtf8(kRatingNotANumberMessage));
        m_rating->setText(QString::fromUtf8(kResetRating));
        break;
    case RatingVerdict::OutOfRange:
        // Typing never leaves one here: the change handling resets it at once.
        Messages::inform(this, QString::fromUtf8(kRatingRangeMessage));
        m_rating->setText(QString::fromUtf8(kResetRating));
        break;
    }
    hide();
}
