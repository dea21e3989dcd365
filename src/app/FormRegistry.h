// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class FormWindow;

/// The program's windows by name, each loaded at most once at a time.
/// Loading creates the window from its design (its load handler runs);
/// unloading discards it, so the next load starts from the design again.
class FormRegistry
{
public:
    using Factory = std::function<FormWindow*()>;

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

    /// Every window name that has been added, sorted.
    QStringList names() const;

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<FormWindow>> m_loaded;
};
