// SPDX-License-Identifier: GPL-3.0-or-later
// Every test program keeps its files (the session log, settings) in a folder of
// its own that is removed when it ends, never in the user's data folder.
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {
QTemporaryDir& privateHome()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/wyrmhold-test-XXXXXX"));
    return dir;
}

void usePrivateDataHome()
{
    const QString home = privateHome().path();
    // A test that chose a folder itself (a child process of a test) keeps it.
    if (!qEnvironmentVariableIsSet("WYRMHOLD_TEST_HOME")) {
        qputenv("WYRMHOLD_TEST_HOME", home.toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toLocal8Bit());
    }
}
Q_CONSTRUCTOR_FUNCTION(usePrivateDataHome)
} // namespace
