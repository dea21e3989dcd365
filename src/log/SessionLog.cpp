// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/SessionLog.h"

#include "app/FormNames.h"
#include "app/FormRegistry.h"
#include "app/Forms.h"
#include "app/Messages.h"
#include "log/LogSetting.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace {
// Entries kept in memory are tried again this often while the file cannot be written.
constexpr int kRetryMs = 10000;

// Entries of a damaged log looked at per step of copying them into the new one.
constexpr int kSalvageRows = 500;
} // namespace

void registerLogService(FormRegistry& registry)
{
    // The log's file is opened once the windows are ready, so that neither the
    // menu's first paint nor the first roll waits for it.
    registry.addAfterPreparing([] {
        if (SessionLog::instance().enabled())
            SessionLog::instance().store().open();
    });
}

SessionLog& SessionLog::instance()
{
    static QPointer<SessionLog> log;
    if (!log)
        log = new SessionLog(QCoreApplication::instance());
    return *log;
}

SessionLog::SessionLog(QObject* parent)
    : QObject(parent), m_store(std::make_unique<LogStore>()), m_retry(new QTimer(this)), m_salvage(new QTimer(this))
{
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &SessionLog::retry);
    // A damaged log's entries are copied a batch at a time between the user's actions.
    m_salvage->setInterval(0);
    connect(m_salvage, &QTimer::timeout, this, &SessionLog::salvageSome);
    watchStore();
    // What still waits at exit is tried once more, then kept in a side file for the next run.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { m_store->finish(); });
    // What an earlier run could not write goes into the log at the start, before any new entry.
    QTimer::singleShot(0, this, [this] {
        if (!m_store->hasWaitingFile() || !m_store->open().ok())
            return;
        retry();
        if (m_store->pendingCount() > 0)
            m_retry->start();
    });
}

void SessionLog::watchStore()
{
    m_store->setKeptAsideHook([this] {
        m_damageTold = false;
        m_salvage->start();
    });
}

void SessionLog::salvageSome()
{
    const LogResult result = m_store->salvage(kSalvageRows);
    if (!result.ok()) {
        // The new log cannot be written just now: tried again later.
        m_salvage->setInterval(kRetryMs);
        return;
    }
    m_salvage->setInterval(0);
    if (m_store->salvaging())
        return;
    m_salvage->stop();
    emit changed();
    if (m_damageTold)
        return;
    m_damageTold = true;
    const QString saved =
        m_store->salvaged() == 0 ? QStringLiteral("none of its entries could be read.")
        : m_store->salvaged() == 1
            ? QStringLiteral("the 1 entry that could still be read was saved into it.")
            : QStringLiteral("the %1 entries that could still be read were saved into it.").arg(m_store->salvaged());
    const QString text =
        QStringLiteral("The session log %1 was damaged and is kept as %2. A new log was begun; %3")
            .arg(QDir::toNativeSeparators(m_store->path()), QDir::toNativeSeparators(m_store->movedAside()), saved);
    Messages::inform(m_lastWindow, text);
}

bool SessionLog::enabled() const
{
    // Read once: every roll asks.
    if (!m_enabled)
        m_enabled = LogSetting::kept();
    return *m_enabled;
}

void SessionLog::setEnabled(bool on)
{
    m_enabled = on;
    LogSetting::setKept(on);
}

void SessionLog::setStore(std::unique_ptr<LogStore> store)
{
    m_store = std::move(store);
    m_told = false;
    m_salvage->stop();
    watchStore();
    emit changed();
}

qint64 SessionLog::record(QWidget* window, LogEntry entry)
{
    if (!enabled())
        return 0;
    m_lastWindow = window;
    const LogResult result = m_store->append(entry);
    if (!result.ok()) {
        // Kept to be written later: a path saved meanwhile still reaches it.
        failed(window, result);
        // An open list says that it waits.
        emit changed();
        return entry.id;
    }
    emit changed();
    return entry.id;
}

void SessionLog::addPath(QWidget* window, qint64 id, const QString& path)
{
    if (id == 0 || !enabled())
        return;
    const LogResult result = m_store->addPath(id, path);
    if (!result.ok())
        failed(window, result);
    else
        emit changed();
}

void SessionLog::failed(QWidget* window, const LogResult& result)
{
    if (m_store->pendingCount() > 0)
        m_retry->start();
    if (m_told)
        return;
    m_told = true;
    const QString text = QStringLiteral("Results are not being logged to %1: %2.")
                             .arg(QDir::toNativeSeparators(m_store->path()), result.error);
    // Said once the result is on screen; the roll never waits for it.
    QPointer<QWidget> parent = window;
    QTimer::singleShot(0, this, [parent, text] { Messages::inform(parent, text); });
}

void SessionLog::retry()
{
    if (m_store->flush().ok()) {
        m_retry->stop();
        emit changed();
    }
}

QAction* SessionLog::createAction(QWidget* window)
{
    auto* action = new QAction(QStringLiteral("Session Log…"), window);
    action->setObjectName(QStringLiteral("actSessionLog"));
    // Shown beside the entry; the key itself is the registry's, program-wide.
    action->setShortcut(FormRegistry::instance().key(FormNames::kSessionLog));
    action->setShortcutContext(Qt::WidgetShortcut);
    QPointer<QWidget> from = window;
    connect(action, &QAction::triggered, this, [from] { FormRegistry::instance().open(FormNames::kSessionLog, from); });
    return action;
}
