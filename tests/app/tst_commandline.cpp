// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QTest>

// Feeds argument lists to parseCommandLine and checks the CommandLine it returns: the action, the
// text, the exit code and the options that go with the action. The tests are data-driven: QtTest
// calls the function ending in _data first, then runs the matching test once for each row of that
// table. One pair covers running, help, version and errors, the other covers rolling an
// expression. The program path comes first in the lists, as in main's argv.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void rolling_data();
    void rolling();
};

// The `says` column holds a fragment that the text must contain, not the whole text. A null
// QString is contained in every string, so rows that pass one leave the text unchecked.
void TestCommandLine::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("openLog");

    // The actions travel as int because a value streamed into a row must have exactly the type its
    // column was declared with.
    const auto run = int(CommandLine::Action::Run);
    const auto help = int(CommandLine::Action::ShowHelp);
    const auto version = int(CommandLine::Action::ShowVersion);
    const auto fail = int(CommandLine::Action::Fail);
    // The path has directories, yet the expected messages begin with plain "wyrmhold", so the path
    // must not leak into them.
    const QString path = QStringLiteral("/usr/games/wyrmhold");
    QTest::newRow("nothing: run") << QStringList{path} << run << QString() << false;
    QTest::newRow("--help") << QStringList{path, QStringLiteral("--help")} << help
                            << QStringLiteral("Usage: wyrmhold [options]") << false;
    // Pins the order of the text too: the description has to start on the line right after the
    // usage line.
    QTest::newRow("--help-all") << QStringList{path, QStringLiteral("--help-all")} << help
                                << QStringLiteral("Usage: wyrmhold [options]\nWyrmhold, the game master's") << false;
    QTest::newRow("-h") << QStringList{path, QStringLiteral("-h")} << help << QStringLiteral("--version") << false;
    // WYRMHOLD_VERSION is joined to its neighbours as adjacent string literals, so it has to be
    // defined as a quoted string.
    QTest::newRow("--version") << QStringList{path, QStringLiteral("--version")} << version
                               << QStringLiteral("wyrmhold " WYRMHOLD_VERSION "\n") << false;
    QTest::newRow("-v") << QStringList{path, QStringLiteral("-v")} << version << QStringLiteral("wyrmhold ") << false;
    // "wayland" has to be taken as the value of -platform. Treated on its own it would be a stray
    // argument, like "sword.rtf" below, and the program would refuse to start.
    QTest::newRow("Qt's -platform with its value: run")
        << QStringList{path, QStringLiteral("-platform"), QStringLiteral("wayland")} << run << QString() << false;
    QTest::newRow("Qt's -reverse and -style=: run")
        << QStringList{path, QStringLiteral("-reverse"), QStringLiteral("-style=Fusion")} << run << QString() << false;
    QTest::newRow("unknown long option") << QStringList{path, QStringLiteral("--frobnicate")} << fail
                                         << QStringLiteral("wyrmhold: Unknown option 'frobnicate'.") << false;
    QTest::newRow("unknown short option")
        << QStringList{path, QStringLiteral("-x")} << fail << QStringLiteral("'x'") << false;
    QTest::newRow("stray argument") << QStringList{path, QStringLiteral("sword.rtf")} << fail
                                    << QStringLiteral("wyrmhold: Unexpected argument 'sword.rtf'.") << false;
    QTest::newRow("option with a value it does not take")
        << QStringList{path, QStringLiteral("--help=yes")} << fail << QStringLiteral("wyrmhold: ") << false;
    QTest::newRow("--log: run with the session log open")
        << QStringList{path, QStringLiteral("--log")} << run << QString() << true;
    QTest::newRow("--help names --log") << QStringList{path, QStringLiteral("--help")} << help
                                        << QStringLiteral("--log") << false;
    // A refused command line leaves openLog false, even though --log was named in it.
    QTest::newRow("--log with a value it does not take")
        << QStringList{path, QStringLiteral("--log=all")} << fail << QStringLiteral("wyrmhold: ") << false;
}

void TestCommandLine::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, says);
    QFETCH(bool, openLog);

    const CommandLine parsed = parseCommandLine(arguments);
    QCOMPARE(int(parsed.action), action);
    QVERIFY2(parsed.text.contains(says), qPrintable(parsed.text));
    QCOMPARE(parsed.openLog, openLog);
    // An error is a single line without a line break and exits with 2. Help and version texts may
    // span lines and exit with 0, as does a normal run.
    if (parsed.action == CommandLine::Action::Fail) {
        QCOMPARE(parsed.exitCode(), 2);
        QVERIFY(!parsed.text.contains(QLatin1Char('\n')));
    } else {
        QCOMPARE(parsed.exitCode(), 0);
    }
}

// In the failing rows the expression is empty and logRoll is true, so a failed parse reports the
// defaults. With --no-log alone, for example, the switch is refused and logRoll stays true.
void TestCommandLine::rolling_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("logRoll");

    const auto roll = int(CommandLine::Action::Roll);
    const auto fail = int(CommandLine::Action::Fail);
    const QString path = QStringLiteral("wyrmhold");
    QTest::newRow("--roll EXPR, logged") << QStringList{path, QStringLiteral("--roll"), QStringLiteral("2d6+3")} << roll
                                         << QStringLiteral("2d6+3") << true;
    QTest::newRow("--roll=EXPR --no-log")
        << QStringList{path, QStringLiteral("--roll=4d6kh3"), QStringLiteral("--no-log")} << roll
        << QStringLiteral("4d6kh3") << false;
    // The argument after --roll is its value even when it looks like an option: "-1+d4" must not
    // be read as a short option.
    QTest::newRow("an expression that starts with a minus")
        << QStringList{path, QStringLiteral("--roll"), QStringLiteral("-1+d4")} << roll << QStringLiteral("-1+d4")
        << true;
    QTest::newRow("--roll without its expression")
        << QStringList{path, QStringLiteral("--roll")} << fail << QString() << true;
    QTest::newRow("--no-log alone") << QStringList{path, QStringLiteral("--no-log")} << fail << QString() << true;
}

void TestCommandLine::rolling()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, expression);
    QFETCH(bool, logRoll);

    const CommandLine parsed = parseCommandLine(arguments);
    QCOMPARE(int(parsed.action), action);
    QCOMPARE(parsed.expression, expression);
    QCOMPARE(parsed.logRoll, logRoll);
    QCOMPARE(parsed.exitCode(), action == int(CommandLine::Action::Fail) ? 2 : 0);
}

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
