// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QWidget>

// Each tool renders its windows, in a state worth showing, into `dir`.
void shootDice(const QDir& dir);
void shootCritical(const QDir& dir);
void shootMorale(const QDir& dir);
void shootWeapon(const QDir& dir);
void shootStatistics(const QDir& dir);

/// Saves the window's picture as `dir/name`.
inline void savePicture(QWidget* window, const QDir& dir, const QString& name)
{
    window->grab().save(dir.filePath(name));
}
