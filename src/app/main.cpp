// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/Forms.h"
#include "app/MainMenu.h"
#include "app/ToolsModule.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Read before the application object exists, so that --help and --version
    // answer without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = parseCommandLine(arguments);
    if (commandLine.action == CommandLine::Action::Roll) {
        // No window and no display: the application object of a console program.
        QCoreApplication app(argc, argv);
        setUpApplication();
        return ToolsModule::runRollCommand(commandLine.expression, commandLine.logRoll);
    }
    if (commandLine.action != CommandLine::Action::Run) {
        const QByteArray text = commandLine.text.toLocal8Bit();
        if (commandLine.action == CommandLine::Action::Fail)
            std::fprintf(stderr, "%s\n", text.constData());
        else
            std::fputs(text.constData(), stdout);
        return commandLine.exitCode();
    }

    QApplication app(argc, argv);
    setUpApplication();
    // The tools load after the menu's first paint, or at once when asked for sooner.
    ToolsModule::supplyTo(FormRegistry::instance());
    auto* menu = new MainMenu;
    prepareFormsAfterFirstPaint(menu);
    menu->show();
    if (commandLine.openLog)
        FormRegistry::instance().open(FormNames::kSessionLog, menu);
    if (commandLine.openTables)
        FormRegistry::instance().open(FormNames::kTables, menu);
    const int status = QApplication::exec();
    delete menu;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
