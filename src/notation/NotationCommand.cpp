// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "log/LogSetting.h"
#include "log/LogStore.h"
#include "notation/NotationLogEntry.h"
#include "notation/NotationRoll.h"
#include "notation/NotationText.h"

#include <cstdio>

// Rolls one expression for the command line: the result goes to standard output, errors go to
// standard error, and the roll is then logged if asked for and the setting allows it. The exit
// status is 2 when the roll fails and 0 otherwise, even if logging fails.
int runRollCommand(const QString& expression, bool log)
{
    const Notation::Roll roll = Notation::roll(expression);
    if (!roll.ok()) {
        std::fprintf(stderr, "wyrmhold: %s\n", roll.error.toLocal8Bit().constData());
        return 2;
    }
    for (const QString& line : Notation::lines(roll))
        std::printf("%s\n", line.toLocal8Bit().constData());
    // Pushes the result out before the log is touched, so a slow store cannot hold it back.
    std::fflush(stdout);
    if (!log || !LogSetting::kept())
        return 0;
    LogStore store;
    LogEntry entry = NotationLog::entry(roll);
    LogResult result = store.append(entry);
    if (!result.ok())
        result = store.flush();
    if (!result.ok()) {
        // The roll stands; the game master is told that the log does not have it.
        std::fprintf(stderr, "wyrmhold: the roll was not logged to %s: %s\n", store.path().toLocal8Bit().constData(),
                     result.error.toLocal8Bit().constData());
    }
    return 0;
}
