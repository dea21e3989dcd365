#include "app/Forms.h"
#include "app/MainMenu.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // No display name: Qt would append it to every title bar. No application
    // icon either: a window designed without an icon must show none, and the
    // menu carries the sword itself (the desktop entry gives the program's).
    QApplication::setApplicationName(QStringLiteral("Wyrmhold"));
    QApplication::setDesktopFileName(QStringLiteral("wyrmhold"));

    registerAllForms();
    auto* menu = new MainMenu;
    prepareFormsAfterFirstPaint(menu);
    menu->show();
    const int status = QApplication::exec();
    delete menu;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
