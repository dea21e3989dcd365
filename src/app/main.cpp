#include "app/Artwork.h"
#include "app/Forms.h"
#include "app/MainMenu.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wyrmhold"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wyrmhold"));
    QApplication::setDesktopFileName(QStringLiteral("wyrmhold"));
    QApplication::setWindowIcon(QIcon(Artwork::swordIcon()));

    registerAllForms();
    auto* menu = new MainMenu;
    prepareFormsAfterFirstPaint(menu);
    menu->show();
    const int status = QApplication::exec();
    delete menu;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
