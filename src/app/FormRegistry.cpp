// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormRegistry.h"

#include "app/FormWindow.h"

#include <memory>

FormRegistry& FormRegistry::instance()
{
    static FormRegistry registry;
    return registry;
}

void FormRegistry::add(const QString& name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

bool FormRegistry::has(const QString& name) const
{
    return m_factories.contains(name);
}

FormWindow* FormRegistry::load(const QString& name)
{
    if (FormWindow* window = loaded(name))
        return window;
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd())
        return nullptr;
    FormWindow* window = (*factory)();
    m_loaded.insert(name, window);
    QObject::connect(window, &FormWindow::unloadRequested, window, [this, name] { unload(name); });
    return window;
}

FormWindow* FormRegistry::loaded(const QString& name) const
{
    return m_loaded.value(name).data();
}

void FormRegistry::unload(const QString& name)
{
    QPointer<FormWindow> window = m_loaded.take(name);
    if (!window)
        return;
    window->hide(); // ends a modal show of it
    // The unload may come from one of the window's own handlers: delete it
    // once that handler has returned.
    window->deleteLater();
}

void FormRegistry::prepare(const QString& name)
{
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd() || loaded(name))
        return;
    const QStringList before = loadedNames();
    {
        const std::unique_ptr<FormWindow> window((*factory)());
        window->grab();
    }
    for (const QString& other : loadedNames())
        if (!before.contains(other))
            unload(other);
}

void FormRegistry::showModal(const QString& name)
{
    if (FormWindow* window = load(name))
        window->exec();
}

QStringList FormRegistry::loadedNames() const
{
    QStringList names;
    for (auto it = m_loaded.cbegin(); it != m_loaded.cend(); ++it)
        if (it.value())
            names << it.key();
    return names;
}

QStringList FormRegistry::names() const
{
    QStringList names = m_factories.keys();
    names.sort();
    return names;
}
