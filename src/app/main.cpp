#include "app/Forms.h"
#include "app/MainMenu.h"
#include "log/SessionLog.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    setUpApplication();
    QCommandLineParser parser;
    const QCommandLineOption logOption(QStringLiteral("log"), QStringLiteral("Open the session log at start."));
    parser.addOption(logOption);
    parser.process(app);
    registerAllForms();
    auto* menu = new MainMenu;
    prepareFormsAfterFirstPaint(menu);
    menu->show();
    if (parser.isSet(logOption))
        SessionLog::instance().showWindow(menu);
    const int status = QApplication::exec();
    delete menu;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
