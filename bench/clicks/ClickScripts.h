// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The scripts a child process runs: each prints one line per sample,
// "sample <key> <milliseconds>", and "yes <monotonic ns>" as it presses Yes
// to end the program.
namespace ClickScripts {
/// The four tools as the menu opens them.
inline constexpr const char* kTools[] = {"frmDice", "frmCritical", "frmMoraleRoll", "frmWeapon"};

/// Runs the program's main menu in this process with the script chosen by
/// `mode`: "cold <tool>" opens that tool once, first in the process, and
/// uses each of its actions once; "warm <runs>" opens every tool and uses
/// each action runs + 1 times, the first of each untimed. Both end with
/// the exit sequence. Returns the program's exit status.
int runChild(int argc, char* argv[], const QString& mode, const QString& argument);
} // namespace ClickScripts
