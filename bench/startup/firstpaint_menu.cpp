// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, up to the main menu's first paint.
#include "FirstPaint.h"

#include "app/FormRegistry.h"
#include "app/Forms.h"
#include "app/MainMenu.h"
#include "app/ToolsModule.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    setUpApplication();
#ifdef FIRSTPAINT_TOOLS_LINKED
    // A variant with the tools linked into the program itself.
    registerAllForms();
#else
    ToolsModule::supplyTo(FormRegistry::instance());
#endif
    auto* menu = new MainMenu;
    // As the program does; the tools load only after this first paint.
    prepareFormsAfterFirstPaint(menu);
    FirstPaint probe;
    menu->installEventFilter(&probe);
    menu->show();
    const int status = QApplication::exec();
    delete menu;
    return status;
}
