// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shots.h"

#include "app/Forms.h"
#include "app/MainMenu.h"

#include <QApplication>
#include <QLocale>

// Renders the tools' windows into the folder given as first argument, or docs. The forms are
// registered first because tools load them by name.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    registerAllForms();
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    shootDice(dir);
    shootCritical(dir);
    shootMorale(dir);
    shootWeapon(dir);
    shootStatistics(dir);
    return 0;
}
