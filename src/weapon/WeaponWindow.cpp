// SPDX-License-Identifier: GPL-3.0-or-later
#include "weapon/WeaponWindow.h"

#include "weapon/PrintWindow.h"
#include "weapon/WeaponGenerator.h"
#include "weapon/WeaponLogEntry.h"
#include "weapon/WeaponReport.h"

#include "app/AniPushButton.h"
#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "log/SessionLog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {
// clang-format off
constexpr WindowSpec kWindow{.name = FormNames::kWeapon.data(), .caption = "Intelligent Weapon Generator",
                             .widthTwips = 10368, .heightTwips = 7608, .icon = ":/wyrmhold/icon-weapon.png",
                             .fontPoints = 10.2};

// The names are the keys by which the constructor finds the controls and chains the tab order, so
// a renamed control must be renamed there too.
constexpr ControlSpec kControls[] = {
    {.name = "Label7", .kind = ControlKind::Label, .caption = "Intelligent Weapon Generator",
     .box = {0, 120, 7452, 732}, .points = 28.2, .align = TextAlign::Center, .flags = RedText},
    {.name = "Label3", .kind = ControlKind::Label, .caption = "Weapons Name:", .box = {960, 1200, 1452, 252},
     .buddy = "txtName"},
    {.name = "txtName", .kind = ControlKind::TextBox, .box = {2520, 1080, 2172, 360}, .flags = TypedInput},
    {.name = "chkType", .kind = ControlKind::CheckBox, .caption = "Roll type of sword", .box = {2400, 1560, 1935, 255},
     .flags = BoxAtRight},
    {.name = "chkPlus", .kind = ControlKind::CheckBox, .caption = "Roll enchantment of weapon",
     .box = {1560, 1920, 2775, 255}, .flags = BoxAtRight},
    {.name = "cmdGenerate", .kind = ControlKind::AniButton, .caption = "&Generate", .box = {5280, 1080, 1332, 372}},
    {.name = "cmdClose", .kind = ControlKind::AniButton, .caption = "C&lose", .box = {5280, 1560, 1092, 372}},
    {.name = "cmdView", .kind = ControlKind::CommandButton, .box = {7680, 2520, 972, 852}, .flags = Hidden},
};
// clang-format on
} // namespace

WeaponWindow::WeaponWindow(QWidget* parent) : FormWindow(kWindow, parent)
{
    // Comes first, because the tab chain and the lookups below need the controls to exist.
    buildControls(this, kControls);
    // The hidden cmdView is left out of the chain.
    chainTabOrder(this, {"txtName", "chkType", "chkPlus", "cmdGenerate", "cmdClose"});
    m_name = control<QLineEdit>("txtName");
    m_rollType = control<QCheckBox>("chkType");
    m_rollPlus = control<QCheckBox>("chkPlus");

    connect(control<AniPushButton>("cmdGenerate"), &AniPushButton::clicked, this, &WeaponWindow::cmdGenerate_Click);
    connect(control<AniPushButton>("cmdClose"), &AniPushButton::clicked, this, &WeaponWindow::cmdClose_Click);
    connect(control<QPushButton>("cmdView"), &QPushButton::clicked, this, &WeaponWindow::cmdView_Click);
    m_name->setFocus();
}

void WeaponWindow::cmdGenerate_Click()
{
    WeaponGenerator::generate(m_sheet, m_rollType->isChecked(), m_rollPlus->isChecked());
    // Marks the sheet as not yet logged; it must be set before cmdView_Click, which reads and
    // clears it.
    m_generated = true;
    cmdView_Click();
}

void WeaponWindow::cmdView_Click()
{
    // The name is read here rather than at generation, and before the report is built, so that
    // report, log entry and print window all carry the same name.
    m_sheet.txtName = m_name->text();
    const QString report = WeaponReport::buildReport(m_sheet);
    // Logs each generated weapon once. A view without a new Generate click skips this and passes
    // on the earlier m_logId, or 0 if nothing has been generated yet.
    if (m_generated) {
        m_generated = false;
        m_logId = SessionLog::instance().record(this, WeaponLog::entry(m_sheet, report));
    }
    FormRegistry& registry = FormRegistry::instance();
    // The report, name and log entry are handed over before the window is shown, so it opens with
    // this weapon's data. The log id has to be settled by then, which is why recording comes
    // first.
    if (auto* print = registry.load<PrintWindow>(FormNames::kPrint)) {
        print->setReport(report, m_sheet.txtName);
        print->setLogEntry(m_logId);
    }
    // The report is a finished string by now, so resetting the slots after this call does not
    // alter what was shown or logged.
    registry.showModal(FormNames::kPrint);
    // However the report was left, the next weapon starts from empty slots.
    WeaponGenerator::resetSlots(m_sheet);
}

void WeaponWindow::cmdClose_Click()
{
    unload();
}

void WeaponWindow::closeRequested()
{
    // Sends a close request down the same path as the Close button, so anything added to
    // cmdClose_Click applies to both.
    cmdClose_Click();
}
