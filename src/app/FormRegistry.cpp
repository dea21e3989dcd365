// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FormRegistry.h"

#include "app/FormWindow.h"

#include <QApplication>
#include <QKeyEvent>

#include <memory>
#include <utility>

namespace {
// The openers' keys reach their windows from every window of the program.
class OpenerKeys : public QObject
{
public:
    // Being a child of qApp, the filter is deleted with the application. The application must
    // already exist, which addOpener checks first.
    explicit OpenerKeys(FormRegistry* registry) : QObject(qApp), m_registry(registry)
    {
        // A filter on the application object sees events before the widgets they are meant for,
        // whichever window these belong to.
        qApp->installEventFilter(this);
    }

    // Only the first combination of the sequence counts, so the key must not be empty.
    void add(const QString& name, const QKeySequence& key) { m_keys.append({key[0], name}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        // An unaccepted key press travels on from the focus widget through its parents, and the
        // filter sees it at each stop. Taking it only at the focus widget or the window skips the
        // stops between; ignoring auto-repeat keeps a held key from opening again and again.
        if (key->isAutoRepeat() || !(widget->isWindow() || widget->hasFocus()))
            return QObject::eventFilter(watched, event);
        for (const auto& [combination, name] : std::as_const(m_keys)) {
            if (key->keyCombination() == combination) {
                // The window the key was pressed in becomes the one to open over. Returning true
                // keeps the key from the widget itself.
                m_registry->open(name, widget->window());
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FormRegistry* m_registry;
    QList<std::pair<QKeyCombination, QString>> m_keys;
};
} // namespace

FormRegistry& FormRegistry::instance()
{
    static FormRegistry registry;
    return registry;
}

void FormRegistry::add(const QString& name, Factory factory)
{
    // Adding a name again replaces its factory.
    m_factories.insert(name, std::move(factory));
}

bool FormRegistry::has(const QString& name) const
{
    // Names promised by a supplier count too, without running it.
    return m_factories.contains(name) || m_suppliedForms.contains(name);
}

FormWindow* FormRegistry::load(const QString& name)
{
    if (FormWindow* window = loaded(name))
        return window;
    // Must come before the lookup, as the supplier may be what adds this factory.
    supplyNow();
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd())
        return nullptr;
    FormWindow* window = (*factory)();
    m_loaded.insert(name, window);
    // With the window as context object the connection ends with it. The name is captured by value
    // because the caller's string may be gone by then.
    QObject::connect(window, &FormWindow::unloadRequested, window, [this, name] { unload(name); });
    return window;
}

FormWindow* FormRegistry::loaded(const QString& name) const
{
    // Gives nullptr both for an unknown name and for a window deleted elsewhere, since QPointer
    // clears itself.
    return m_loaded.value(name).data();
}

void FormRegistry::unload(const QString& name)
{
    // Taken out of the table first, so a load() before the deferred deletion builds a new window
    // instead of returning the dying one.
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
    supplyNow();
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd() || loaded(name))
        return;
    // Noted before the factory runs, to tell windows that were already loaded from those it loads
    // along the way.
    const QStringList before = loadedNames();
    {
        const std::unique_ptr<FormWindow> window((*factory)());
        // Renders the window into a pixmap without showing it. The window never enters m_loaded
        // and is deleted at the end of this block.
        window->grab();
    }
    // loadedNames() returns its own list, so unload() may change m_loaded during the loop.
    for (const QString& other : loadedNames())
        if (!before.contains(other))
            unload(other);
}

void FormRegistry::showModal(const QString& name)
{
    // exec() runs its own event loop until the window is hidden, which unload() also does.
    if (FormWindow* window = load(name))
        window->exec();
}

QStringList FormRegistry::loadedNames() const
{
    QStringList names;
    // An entry whose window was deleted without unload() stays in the table with a null pointer
    // and is skipped.
    for (auto it = m_loaded.cbegin(); it != m_loaded.cend(); ++it)
        if (it.value())
            names << it.key();
    return names;
}

QStringList FormRegistry::names() const
{
    // Lists only factories already added; unlike has(), it leaves out names a supplier has yet to
    // add.
    QStringList names = m_factories.keys();
    names.sort();
    return names;
}

void FormRegistry::addOpener(const QString& name, Opener opener, const QKeySequence& key)
{
    m_openers.insert(name, {std::move(opener), key});
    // Keys reach windows only in a program that has them.
    if (key.isEmpty() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // One filter serves all keys and is created with the first.
    if (!m_keys)
        m_keys = new OpenerKeys(this);
    static_cast<OpenerKeys*>(m_keys)->add(name, key);
}

bool FormRegistry::hasOpener(const QString& name) const
{
    return m_openers.contains(name) || m_suppliedOpeners.contains(name);
}

bool FormRegistry::open(const QString& name, QWidget* from)
{
    supplyNow();
    const auto opener = m_openers.constFind(name);
    if (opener == m_openers.constEnd())
        return false;
    opener->open(from);
    return true;
}

QKeySequence FormRegistry::key(const QString& name) const
{
    // An unknown name yields a default entry, whose key is empty.
    return m_openers.value(name).key;
}

void FormRegistry::addAfterPreparing(std::function<void()> work)
{
    m_afterPreparing.append(std::move(work));
}

void FormRegistry::runAfterPreparing()
{
    // The list is emptied before the steps run, so work that a step adds waits for the next call
    // instead of changing the list being walked.
    const QList<std::function<void()>> work = std::exchange(m_afterPreparing, {});
    for (const auto& step : work)
        step();
}

void FormRegistry::addSupplier(const QStringList& forms, const QStringList& openers, std::function<void()> supply)
{
    // There is room for one supplier: a second call replaces the first along with its names.
    m_supply = std::move(supply);
    m_suppliedForms = forms;
    m_suppliedOpeners = openers;
}

void FormRegistry::supplyNow()
{
    if (!m_supply)
        return;
    // Forgotten before it runs: what it adds may ask the registry again, and
    // a supplier that fails leaves only what it did add.
    const std::function<void()> supply = std::exchange(m_supply, {});
    m_suppliedForms.clear();
    m_suppliedOpeners.clear();
    supply();
}
