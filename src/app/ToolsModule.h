// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class FormRegistry;

// The tools (every folder above this one) are built as a module of their own,
// which the program loads once its main menu has first been painted: the menu
// waits neither for them nor for the Qt modules only they use.
namespace ToolsModule {
/// Where the program looks for the module, in turn: where the package puts it
/// beside the program's folder, then the program's own folder (a build).
QStringList candidatePaths();

/// Loads the module from the first of `paths` that exists (once); false with
/// the reason otherwise. Its windows are added by supplyTo's supplier.
bool load(const QStringList& paths, QString* error);

/// Promises the tools' windows and openers to `registry`, which loads the
/// module at their first need; when it cannot, the game master is told why.
void supplyTo(FormRegistry& registry);

/// Loads the module and rolls `expression` for `--roll` (runRollCommand);
/// prints the reason and returns 2 when the module cannot be loaded.
int runRollCommand(const QString& expression, bool log);
} // namespace ToolsModule
