// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <array>

namespace {
const QString kProgram = QStringLiteral("wyrmhold");

// The options QGuiApplication and QApplication take from the command line and
// remove before the program sees them: known here, so that they are no error.
struct QtOption
{
    const char* name;
    bool takesValue;
};
constexpr std::array kQtOptions{
    QtOption{"platform", true},     QtOption{"platformpluginpath", true}, QtOption{"platformtheme", true},
    QtOption{"plugin", true},       QtOption{"qwindowgeometry", true},    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true}, QtOption{"reverse", false},           QtOption{"session", true},
    QtOption{"display", true},      QtOption{"geometry", true},           QtOption{"style", true},
    QtOption{"stylesheet", true},   QtOption{"widgetcount", false},       QtOption{"qmljsdebugger", true},
};

void addQtOptions(QCommandLineParser& parser)
{
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        // A value name is what makes the parser take a value: without it "-style fusion" would
        // leave "fusion" as a positional argument, which parseCommandLine refuses.
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}
} // namespace

// The first check that applies returns: a parse error, help, version, a stray argument, --roll,
// then a lone --no-log. So "--version stray" gives the version, while "--roll d6 stray" fails.
// Nothing is printed here; the result only says what to do.
CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Wyrmhold, the game master's tool kit: dice rolls, critical hits, morale checks and "
                       "intelligent weapons for a tabletop fantasy role-playing game."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Open the session log at start."));
    parser.addOption(log);
    const QCommandLineOption tables(QStringLiteral("tables"), QStringLiteral("Open your own tables at start."));
    parser.addOption(tables);
    const QCommandLineOption roll(QStringLiteral("roll"),
                                  QStringLiteral("Roll dice in notation, such as \"2d6+3\" or \"4d6kh3\", print the "
                                                 "result and exit; no window opens."),
                                  QStringLiteral("expression"));
    parser.addOption(roll);
    const QCommandLineOption noLog(QStringLiteral("no-log"),
                                   QStringLiteral("With --roll: do not keep the roll in the session log."));
    parser.addOption(noLog);
    addQtOptions(parser);

    // Messages name the program as it was started: "/opt/bin/wyrmhold" gives "wyrmhold"; an empty
    // list falls back to the fixed name.
    const QString name = arguments.isEmpty() ? kProgram : QFileInfo(arguments.constFirst()).fileName();
    // parse() reports an error by returning false, where process() would end the program itself.
    // Both texts go into one arg() call, so a "%1" typed by the user is not substituted again.
    if (!parser.parse(arguments))
        return {CommandLine::Action::Fail, QStringLiteral("%1: %2 Try '%1 --help'.").arg(name, parser.errorText())};
    // addHelpOption() also registers --help-all but returns only the --help option, so the other
    // is looked up by name.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // The parser names the program after the application object, which
        // does not exist yet: the usage line is ours.
        const QString text = parser.helpText();
        const QString usage = QStringLiteral("Usage: %1 [options]").arg(name);
        // Cuts the parser's text at its first newline and keeps that newline, so the description
        // and option list follow our usage line.
        return {CommandLine::Action::ShowHelp, usage + text.mid(text.indexOf(QLatin1Char('\n')))};
    }
    if (parser.isSet(version))
        return {CommandLine::Action::ShowVersion,
                QStringLiteral("%1 %2\n").arg(kProgram, QString::fromLatin1(WYRMHOLD_VERSION))};
    if (!parser.positionalArguments().isEmpty())
        return {CommandLine::Action::Fail, QStringLiteral("%1: Unexpected argument '%2'. Try '%1 --help'.")
                                               .arg(name, parser.positionalArguments().constFirst())};
    if (parser.isSet(roll)) {
        CommandLine rolling{CommandLine::Action::Roll, {}};
        // A repeated option yields its last value: "--roll d6 --roll 2d8" rolls 2d8. The
        // expression is not checked here.
        rolling.expression = parser.value(roll);
        rolling.logRoll = !parser.isSet(noLog);
        // Returns before --log and --tables are read, so beside --roll they are accepted and have
        // no effect.
        return rolling;
    }
    // Reached only without --roll, where the option would have nothing to act on.
    if (parser.isSet(noLog))
        return {CommandLine::Action::Fail, QStringLiteral("%1: --no-log goes with --roll. Try '%1 --help'.").arg(name)};
    CommandLine run;
    run.openLog = parser.isSet(log);
    run.openTables = parser.isSet(tables);
    return run;
}
