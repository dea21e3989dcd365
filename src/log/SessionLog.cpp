// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/SessionLog.h"

#include "app/Messages.h"
#include "log/SessionLogWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSettings>
#include <QTimer>

namespace {
// Entries kept in memory are tried again this often while the file cannot be written.
constexpr int kRetryMs = 10000;

// Entries of a damaged log looked at per step of copying them into the new one.
constexpr int kSalvageRows = 500;

const QKeySequence kShortcut(Qt::CTRL | Qt::Key_L);
} // namespace

SessionLog& SessionLog::instance()
{
    static QPointer<SessionLog> log;
    if (!log)
        log = new SessionLog(qApp);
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
    // Ctrl+L reaches the log from every window of the program, modal ones too.
    if (qApp) {
        qApp->installEventFilter(this);
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_store->finish(); });
    }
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
        m_enabled = QSettings(QStringLiteral("wyrmhold"), QStringLiteral("wyrmhold"))
                        .value(QStringLiteral("log/enabled"), true)
                        .toBool();
    return *m_enabled;
}

void SessionLog::setEnabled(bool on)
{
    m_enabled = on;
    QSettings(QStringLiteral("wyrmhold"), QStringLiteral("wyrmhold")).setValue(QStringLiteral("log/enabled"), on);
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
    // Shown beside the entry; the key itself is the program-wide filter's.
    action->setShortcut(kShortcut);
    action->setShortcutContext(Qt::WidgetShortcut);
    QPointer<QWidget> from = window;
    connect(action, &QAction::triggered, this, [this, from] { showWindow(from); });
    return action;
}

bool SessionLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->keyCombination() == kShortcut[0] && !key->isAutoRepeat()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() || widget->hasFocus()) {
                showWindow(widget->window());
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

SessionLogWindow* SessionLog::window() const
{
    return m_window;
}

void SessionLog::showWindow(QWidget* from)
{
    if (m_window) {
        m_window->raise();
        m_window->activateWindow();
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    auto* window = new SessionLogWindow(m_store.get(), modal ? modal : from);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_window = window;
    connect(this, &SessionLog::changed, window, &SessionLogWindow::refresh);
    if (modal) {
        // A tool is up modally: the log must be modal too to take input.
        window->setWindowModality(Qt::ApplicationModal);
        window->open();
    } else {
        window->show();
    }
}
