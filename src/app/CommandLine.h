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
        Roll,        // roll `expression` in dice notation, print it and exit, no window
    };

    Action action = Action::Run;
    QString text;
    bool openLog = false;    // --log: the session log opens beside the main menu
    bool openTables = false; // --tables: the Tables window opens beside the main menu
    QString expression{};    // --roll EXPR: the dice to roll
    bool logRoll = true;     // false with --no-log: the roll is not kept in the session log

    /// The exit status for an action that ends the program at once.
    int exitCode() const { return action == Action::Fail ? 2 : 0; }
};

/// Reads the program's arguments (the program's own path first). Knows `-h`,
/// `--help`, `-v`, `--version`, `--log`, `--tables`, `--roll EXPR`, `--no-log` and lets pass the window system's
/// standard options (`-platform NAME`, `-style NAME`, `-reverse`, ...), which the application object takes; any other
/// option or argument fails with a one-line message naming it.
CommandLine parseCommandLine(const QStringList& arguments);

/// Rolls `expression` in dice notation for `--roll`: prints the breakdown and
/// the total on standard output and returns 0, or prints the error on standard
/// error and returns 2; keeps the roll in the session log when `log` is true
/// and the game master keeps a log. Needs no display. Defined by the dice
/// notation, which stands above this folder.
int runRollCommand(const QString& expression, bool log);
