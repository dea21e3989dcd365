// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shots.h"

#include "ScriptedRandom.h"
#include "app/AniPushButton.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"

#include <QCheckBox>
#include <QRadioButton>

// Sets up the rating and situation forms, makes one scripted morale roll and saves a picture of
// each of the three windows.
void shootMorale(const QDir& dir)
{
    FormRegistry& registry = FormRegistry::instance();
    // One draw from the 19 values 2 to 20, chosen to give 11. It is in place before the first
    // click.
    ScriptedRandom random({drawForFloored(19, 2, 11)});

    // Elite soldiers defending their home against a wizard who surprised them.
    FormWindow* rating = registry.load(QStringLiteral("frmMorale"));
    rating->control<QRadioButton>("Moral(11)")->click();
    FormWindow* situation = registry.load(QStringLiteral("frmSituation"));
    for (const char* box : {"s7", "s8", "s14"})
        situation->control<QCheckBox>(box)->setChecked(true);

    // The roll comes after rating and situation are set, and all three forms stay loaded until the
    // pictures are saved.
    FormWindow* roll = registry.load(QStringLiteral("frmMoraleRoll"));
    roll->control<AniPushButton>("abRoll")->click();

    for (FormWindow* window : {roll, rating, situation})
        window->show();
    savePicture(roll, dir, QStringLiteral("morale-roll.png"));
    savePicture(rating, dir, QStringLiteral("morale-rating.png"));
    savePicture(situation, dir, QStringLiteral("morale-situation.png"));

    for (const char* name : {"frmMoraleRoll", "frmMorale", "frmSituation"})
        registry.unload(QString::fromUtf8(name));
}
