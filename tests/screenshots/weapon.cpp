// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shots.h"

#include "weapon/PrintWindow.h"
#include "weapon/WeaponWindow.h"

#include "ScriptedRandom.h"
#include "WindowTest.h"
#include "app/AniPushButton.h"
#include "app/FormRegistry.h"

#include <QCheckBox>
#include <QLineEdit>

void shootWeapon(const QDir& dir)
{
    // Intelligence 17 with three abilities, two powers and a special purpose.
    ScriptedRandom random(d100({98, 40, 80, 93, 99, 40, 50}) + QList<float>{drawForFloored(91, 1, 70)} +
                          d100({100, 42}) + QList<float>{0.3f, 0.45f} + d100({40}) + QList<float>{0.6f});

    // The report window's path starts in the desktop folder of this home, so
    // the picture does not depend on who renders it.
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", "/home/gm");
    qputenv("XDG_CONFIG_HOME", "/home/gm/.config");

    FormRegistry& registry = FormRegistry::instance();
    auto* weapon = registry.load<WeaponWindow>(QStringLiteral("frmWeapon"));
    weapon->control<QLineEdit>("txtName")->setText(QStringLiteral("Frostfang"));
    weapon->control<QCheckBox>("chkType")->setChecked(true);
    weapon->control<QCheckBox>("chkPlus")->setChecked(true);
    weapon->show();
    weapon->control<QLineEdit>("txtName")->deselect();
    savePicture(weapon, dir, QStringLiteral("weapon.png"));

    WindowTest::onNextModal([dir](QWidget* modal) {
        if (auto* print = qobject_cast<PrintWindow*>(modal)) {
            savePicture(print, dir, QStringLiteral("weapon-print.png"));
            print->cmdClose_Click();
        }
    });
    weapon->cmdGenerate_Click();
    registry.unload(QStringLiteral("frmWeapon"));
    WindowTest::flushDeletes();
    qputenv("HOME", home);
    if (config.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", config);
}
