// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shots.h"

#include "ScriptedRandom.h"
#include "app/FormRegistry.h"
#include "critical/CriticalWindow.h"

#include <QCoreApplication>
#include <QRadioButton>

// Sets the options of the critical hit form, rolls under a scripted random source and saves the
// window as critical.png, so that chance does not change the picture.
void shootCritical(const QDir& dir)
{
    FormRegistry& registry = FormRegistry::instance();
    auto* window = registry.load<CriticalWindow>(QStringLiteral("frmCritical"));
    if (!window)
        return;
    window->control<QRadioButton>("optLM")->setChecked(true);
    window->control<QRadioButton>("optPiercing")->setChecked(true);
    window->control<QRadioButton>("optAnimal")->setChecked(true);
    // Location 8 (torso/chest) and severity 9 against an animal.
    ScriptedRandom random({0.8f, 0.7f});
    // The scripted source has to exist before this call, which makes the roll.
    window->abRoll_Click();
    window->show();
    QCoreApplication::processEvents();
    savePicture(window, dir, QStringLiteral("critical.png"));
    registry.unload(QStringLiteral("frmCritical"));
}
