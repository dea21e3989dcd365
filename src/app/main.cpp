#include "app/Forms.h"
#include "app/MainMenu.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    setUpApplication();
    registerAllForms();
    auto* menu = new MainMenu;
    prepareFormsAfterFirstPaint(menu);
    menu->show();
    const int status = QApplication::exec();
    delete menu;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
