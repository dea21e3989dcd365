// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class FormWindow;
class QObject;
class QWidget;

/// The program's windows by name. The designed windows are loaded at most
/// once at a time: loading creates the window from its design (its load
/// handler runs); unloading discards it, so the next load starts from the
/// design again. Windows of other kinds are opened through an opener that
/// their own folder adds, so that nothing below them needs to know them.
class FormRegistry
{
public:
    using Factory = std::function<FormWindow*()>;
    /// Opens (or brings forward) a window over `from`, which may be nullptr.
    using Opener = std::function<void(QWidget* from)>;

    static FormRegistry& instance();

    void add(const QString& name, Factory factory);
    bool has(const QString& name) const;

    /// The loaded window, loading it invisibly first if it is not loaded.
    FormWindow* load(const QString& name);

    template <class T> T* load(const QString& name) { return qobject_cast<T*>(load(name)); }

    /// The window if it is loaded, else nullptr (and nothing is loaded).
    FormWindow* loaded(const QString& name) const;

    template <class T> T* loaded(const QString& name) const { return qobject_cast<T*>(loaded(name)); }

    /// Discards the window; a window that is not loaded is left alone.
    void unload(const QString& name);

    /// Builds the window, draws it off screen and discards it, so that the fonts,
    /// glyphs, pictures and styles it needs are ready before its first load.
    /// Leaves nothing loaded: windows its load loaded are unloaded again.
    /// A window that is loaded is left alone.
    void prepare(const QString& name);

    /// Loads the window if needed, shows it and waits until it is hidden or unloaded.
    void showModal(const QString& name);

    QStringList loadedNames() const;

    /// Adds an opener under `name`; `key` (when given) opens it from every
    /// window of the program, modal ones too.
    void addOpener(const QString& name, Opener opener, const QKeySequence& key = {});
    bool hasOpener(const QString& name) const;
    /// Opens the window `name` over `from`; false when no opener has that name.
    bool open(const QString& name, QWidget* from = nullptr);
    /// The key that opens `name` from every window; empty when there is none.
    QKeySequence key(const QString& name) const;

    /// Adds work that waits until the designed windows have been prepared
    /// after the menu's first paint (prepareFormsAfterFirstPaint), such as
    /// opening a file the first roll should not wait for.
    void addAfterPreparing(std::function<void()> work);
    /// Runs and forgets the work added by addAfterPreparing, in the order added.
    void runAfterPreparing();

    /// Every window name that has been added, sorted.
    QStringList names() const;

    /// Windows (`forms`) and openers that `supply` adds when it runs, at the
    /// first need of any name: until then has() and hasOpener() count them as
    /// added, and load(), prepare() and open() run `supply` first, once. So the
    /// tools can be loaded after the menu's first paint (supplyNow()).
    void addSupplier(const QStringList& forms, const QStringList& openers, std::function<void()> supply);
    /// Runs the supplier now if it has not run yet.
    void supplyNow();

private:
    struct OpenerEntry
    {
        Opener open;
        QKeySequence key;
    };

    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<FormWindow>> m_loaded;
    QHash<QString, OpenerEntry> m_openers;
    QList<std::function<void()>> m_afterPreparing;
    QObject* m_keys = nullptr;
    std::function<void()> m_supply;
    QStringList m_suppliedForms;
    QStringList m_suppliedOpeners;
};
