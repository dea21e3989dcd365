// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ToolsModule.h"

#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstdio>

namespace {
// The module's entry points (AllForms.cpp).
using VersionFunction = const char* (*)();
using RegisterFunction = void (*)();
using RollFunction = int (*)(const QString&, bool);

constexpr char kModuleFile[] = "wyrmhold-tools.so";

// What a successful load leaves behind. `library` is set only after the entry points and the
// version have been checked, so when it is not null both function pointers can be called.
struct Loaded
{
    QLibrary* library = nullptr;
    RegisterFunction addForms = nullptr;
    RollFunction roll = nullptr;
};

Loaded& loaded()
{
    static Loaded module;
    return module;
}
} // namespace

QStringList ToolsModule::candidatePaths()
{
    const QDir program(QCoreApplication::applicationDirPath());
    const QString file = QString::fromLatin1(kModuleFile);
    // The order matters, as load takes the first path that is a file.
    return {QDir::cleanPath(program.filePath(QStringLiteral(WYRMHOLD_TOOLS_FROM_PROGRAM "/") + file)),
            program.filePath(file)};
}

bool ToolsModule::load(const QStringList& paths, QString* error)
{
    Loaded& module = loaded();
    // Later calls end here: `paths` is not looked at and `error` is not written.
    if (module.library)
        return true;
    QString path;
    for (const QString& candidate : paths) {
        // Being a file is enough to be chosen. If that file then fails to load, the remaining
        // candidates are not tried.
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        *error = QStringLiteral("%1 is in none of: %2").arg(QString::fromLatin1(kModuleFile), paths.join(u", "));
        return false;
    }
    // Every symbol bound now: a module that does not fit this program fails
    // here, with the reason, rather than at a later click.
    // Owned by the application object, and never unloaded before the run ends.
    auto* library = new QLibrary(path, QCoreApplication::instance());
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load()) {
        *error = library->errorString();
        // Nothing was loaded, so the object need not wait for the application to delete it. The
        // error text has to be fetched before this.
        delete library;
        return false;
    }
    // resolve gives null for a name the library does not export. The three pointers are only cast
    // here, and none is called until all have been tested.
    const auto version = reinterpret_cast<VersionFunction>(library->resolve("wyrmhold_tools_version"));
    const auto addForms = reinterpret_cast<RegisterFunction>(library->resolve("wyrmhold_tools_register"));
    const auto roll = reinterpret_cast<RollFunction>(library->resolve("wyrmhold_tools_roll"));
    if (!version || !addForms || !roll) {
        *error = QStringLiteral("%1 is not this program's tools module").arg(path);
        return false; // left loaded: its code may have run already
    }
    // The two texts must be equal character for character: "1.2" would not match "1.2.0".
    if (qstrcmp(version(), WYRMHOLD_VERSION) != 0) {
        *error = QStringLiteral("%1 belongs to version %2, not %3")
                     .arg(path, QString::fromLatin1(version()), QStringLiteral(WYRMHOLD_VERSION));
        return false;
    }
    // Kept loaded for the rest of the run: the windows' code lives in it.
    module.library = library;
    module.addForms = addForms;
    module.roll = roll;
    return true;
}

void ToolsModule::supplyTo(FormRegistry& registry)
{
    // Only names are handed over at this point; the module itself is not touched until the
    // registry runs the supplier.
    QStringList forms;
    for (QLatin1String name : FormNames::kPrepared)
        forms << name;
    const QStringList openers{FormNames::kSessionLog, FormNames::kTables};
    // The supplier captures nothing and so depends on no local of this function, which may have
    // returned long before it runs.
    registry.addSupplier(forms, openers, [] {
        QString error;
        if (load(candidatePaths(), &error)) {
            // Valid only after load has returned true, since the pointer is null until then.
            loaded().addForms();
        } else {
            MessageRequest request;
            request.text = QStringLiteral("The tools could not be loaded, so only the menu works:\n") + error;
            request.title = Messages::applicationTitle();
            request.icon = QMessageBox::Critical;
            Messages::show(nullptr, request);
        }
    });
}

int ToolsModule::runRollCommand(const QString& expression, bool log)
{
    QString error;
    if (!load(candidatePaths(), &error)) {
        // Reported on stderr and not in a message box, which keeps stdout free for the roll's own
        // output.
        std::fprintf(stderr, "wyrmhold: the tools could not be loaded: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    // The supplier's addForms call is not made on this path; rolling needs only the module's roll
    // function.
    return loaded().roll(expression, log);
}
