// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainMenu.h"

#include "app/AniPushButton.h"
#include "app/Artwork.h"
#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/Messages.h"
#include "app/NativeFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>

#include <array>

namespace {
// clang-format off
constexpr WindowSpec kWindow{.name = FormNames::kMenu.data(), .caption = "Wyrmhold v1.00", .widthTwips = 5928,
                             .heightTwips = 4656, .icon = ":/wyrmhold/icon-sword.png", .fontPoints = 10.2,
                             .style = WindowStyle::Menu};

constexpr ControlSpec kControls[] = {
    {.name = "Image1", .kind = ControlKind::Image, .caption = "Wyrmhold", .box = {360, 120, 5292, 1764},
     .picture = ":/wyrmhold/banner.png"},
    {.name = "abDice", .kind = ControlKind::AniButton, .caption = "&Dice Rolls", .box = {600, 2040, 1452, 372}},
    {.name = "abInt", .kind = ControlKind::AniButton, .caption = "&Inteligent Weapon Generator",
     .box = {2760, 1920, 2292, 612}},
    {.name = "abCritical", .kind = ControlKind::AniButton, .caption = "&Critical Hits", .box = {600, 2640, 1692, 612}},
    {.name = "abMorale", .kind = ControlKind::AniButton, .caption = "&Morale", .box = {2760, 2640, 1212, 612}},
    {.name = "abExit", .kind = ControlKind::AniButton, .caption = "&Exit", .box = {600, 3720, 972, 372}},
    {.name = "abLog", .kind = ControlKind::AniButton, .caption = "Session &Log", .box = {2760, 3720, 1452, 372}},
    {.name = "abTables", .kind = ControlKind::AniButton, .caption = "&Tables", .box = {4380, 3720, 972, 372}},
};
// clang-format on

struct ToolButton
{
    const char* button;
    QLatin1String form;
};

constexpr std::array kToolButtons = {
    ToolButton{"abDice", FormNames::kDice},
    ToolButton{"abCritical", FormNames::kCritical},
    ToolButton{"abInt", FormNames::kWeapon},
    ToolButton{"abMorale", FormNames::kMoraleRoll},
};
} // namespace

MainMenu::MainMenu(QWidget* parent) : FormWindow(kWindow, parent)
{
    buildControls(this, kControls);
    chainTabOrder(this, {"abDice", "abInt", "abExit", "abCritical", "abMorale", "abLog", "abTables"});

    for (const ToolButton& tool : kToolButtons) {
        const QString form = tool.form;
        connect(control<AniPushButton>(tool.button), &AniPushButton::clicked, this,
                [menu = QPointer<MainMenu>(this), form] {
                    FormRegistry::instance().showModal(form);
                    // The tools may have failed to load at this first need.
                    if (menu)
                        menu->updateAvailability();
                });
    }
    connect(control<AniPushButton>("abExit"), &AniPushButton::clicked, this, &MainMenu::abExit_Click);
    connect(control<AniPushButton>("abLog"), &AniPushButton::clicked, this, [this] {
        FormRegistry::instance().open(FormNames::kSessionLog, this);
        updateAvailability();
    });
    connect(control<AniPushButton>("abTables"), &AniPushButton::clicked, this, [this] {
        FormRegistry::instance().open(FormNames::kTables, this);
        updateAvailability();
    });
    updateAvailability();
    control<AniPushButton>("abDice")->setFocus();
    // Qt keeps a blocked window's activation to itself under X11: watch the
    // window manager's focus instead.
    NativeFrame::watchFocus(this, [this] {
        updateAvailability();
        bringBackTool();
    });
}

void MainMenu::updateAvailability()
{
    // A tool that is not built into this program, or whose module could not
    // be loaded, stays unavailable.
    const FormRegistry& registry = FormRegistry::instance();
    for (const ToolButton& tool : kToolButtons)
        control<AniPushButton>(tool.button)->setEnabled(registry.has(tool.form));
    control<AniPushButton>("abLog")->setEnabled(registry.hasOpener(FormNames::kSessionLog));
    control<AniPushButton>("abTables")->setEnabled(registry.hasOpener(FormNames::kTables));
}

void MainMenu::abExit_Click()
{
    if (!Messages::confirm(this, QStringLiteral("Are you sure?"), QStringLiteral("Exit Program")))
        return;
    endRun();
}

void MainMenu::closeEvent(QCloseEvent* event)
{
    // The title bar's close unloads the menu without asking; hidden tool
    // windows must not keep the program alive, so the run ends with it.
    event->accept();
    endRun();
}

void MainMenu::changeEvent(QEvent* event)
{
    FormWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Also after the message that the tools could not be loaded.
        updateAvailability();
        bringBackTool();
    }
}

void MainMenu::bringBackTool()
{
    // A window manager may offer to minimise a tool window although it has no
    // button for it; the menu waits for that window, so activating the menu
    // brings it back in front rather than leave the user locked out.
    QWidget* tool = QApplication::activeModalWidget();
    if (!tool || tool == this || !tool->isVisible())
        return;
    if (tool->isMinimized())
        tool->showNormal();
    tool->raise();
    tool->activateWindow();
}

void MainMenu::endRun()
{
    FormRegistry& registry = FormRegistry::instance();
    for (QLatin1String form : FormNames::kExitUnloadOrder)
        registry.unload(form);
    for (const QString& form : registry.loadedNames())
        registry.unload(form);
    hide();
    emit runEnded();
    QCoreApplication::exit(0);
}
