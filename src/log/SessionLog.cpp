// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/SessionLog.h"

#include "app/Messages.h"
#include "app/Settings.h"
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
    : QObject(parent), m_store(std::make_unique<LogStore>()), m_retry(new QTimer(this))
{
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &SessionLog::retry);
    // Ctrl+L reaches the log from every window of the program, modal ones too.
    if (qApp)
        qApp->installEventFilter(this);
}

bool SessionLog::enabled() const
{
    // Read once: every roll asks.
    if (!m_enabled)
        m_enabled = QSettings(Settings::kOrganization, Settings::kApplication)
                        .value(QStringLiteral("log/enabled"), true)
                        .toBool();
    return *m_enabled;
}

void SessionLog::setEnabled(bool on)
{
    m_enabled = on;
    QSettings(Settings::kOrganization, Settings::kApplication).setValue(QStringLiteral("log/enabled"), on);
}

void SessionLog::setStore(std::unique_ptr<LogStore> store)
{
    m_store = std::move(store);
    m_told = false;
    emit changed();
}

qint64 SessionLog::record(QWidget* window, LogEntry entry)
{
    if (!enabled())
        return 0;
    const LogResult result = m_store->append(entry);
    if (!result.ok()) {
        // Kept to be written later: a path saved meanwhile still reaches it.
        failed(window, result);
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
