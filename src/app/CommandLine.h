// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

/// What the program is asked to do by its command line.
struct CommandLine
{
    enum class Action {
        Run,         // open the main menu
        ShowHelp,    // print `text` on standard output and exit with 0
        ShowVersion, // print `text` on standard output and exit with 0
        Fail,        // print `text` (one line) on standard error and exit with 2
    };

    Action action = Action::Run;
    QString text;
    bool openLog = false; // --log: the session log opens beside the main menu

    /// The exit status for an action that ends the program at once.
    int exitCode() const { return action == Action::Fail ? 2 : 0; }
};

/// Reads the program's arguments (the program's own path first). Knows `-h`,
/// `--help`, `-v`, `--version`, `--log` and lets pass the window system's standard
/// options (`-platform NAME`, `-style NAME`, `-reverse`, ...), which the
/// application object takes; any other option or argument fails with a
/// one-line message naming it.
CommandLine parseCommandLine(const QStringList& arguments);
