// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shots.h"

#include "ScriptedRandom.h"
#include "app/FormRegistry.h"
#include "app/FormWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

// Fills in the dice form, rolls with draws worked out backwards from twelve wanted totals and
// saves the picture. The scripted source must be in place before the click.
void shootDice(const QDir& dir)
{
    FormRegistry& registry = FormRegistry::instance();
    FormWindow* window = registry.load(QStringLiteral("frmDice"));
    if (!window)
        return;
    window->findChild<QLineEdit*>(QStringLiteral("txtNOD"))->setText(QStringLiteral("3"));
    window->findChild<QComboBox*>(QStringLiteral("txtNOS"))->setEditText(QStringLiteral("6"));
    window->findChild<QLineEdit*>(QStringLiteral("txtPlus"))->setText(QStringLiteral("1"));
    window->findChild<QComboBox*>(QStringLiteral("cbRes"))->setCurrentIndex(9);

    // 3d6 with +1 per die: twelve fixed totals between 6 and 21.
    const int totals[] = {14, 9, 17, 11, 6, 19, 13, 10, 21, 15, 12, 8};
    QList<float> draws;
    // The draw chooses among the 16 sums of 3d6, from 3 to 18. The +1 per die adds 3 more, so a
    // total of 14 needs the sum 11.
    for (const int total : totals)
        draws << drawForFloored(16, 3, total - 3);
    ScriptedRandom random(draws);
    window->findChild<QAbstractButton*>(QStringLiteral("abRoll"))->click();

    window->show();
    QCoreApplication::processEvents();
    savePicture(window, dir, QStringLiteral("dice.png"));
    registry.unload(QStringLiteral("frmDice"));
    QCoreApplication::processEvents();
}
