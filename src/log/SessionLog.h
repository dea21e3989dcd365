// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "log/LogEntry.h"
#include "log/LogStore.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QAction;
class QTimer;
class QWidget;

/// The program's session log: records each tool's completed actions in the
/// log file and tells the game master once per run when results cannot be
/// kept. Its window is opened by name (FormNames::kSessionLog, Ctrl+L in
/// every window); the log itself knows neither the tools nor the window.
class SessionLog : public QObject
{
    Q_OBJECT

public:
    /// The one log of the program, made on first use as a child of the application.
    static SessionLog& instance();

    /// Records `entry` unless logging is turned off; the id it was stored
    /// under, 0 when it was not (yet) stored. Never waits for the user: a
    /// failure is told after the result is on screen, once per run.
    qint64 record(QWidget* window, LogEntry entry);
    /// Adds a file the weapon of entry `id` was saved to.
    void addPath(QWidget* window, qint64 id, const QString& path);

    /// "Keep a session log": on unless the game master turned it off (remembered).
    bool enabled() const;
    void setEnabled(bool on);

    LogStore& store() { return *m_store; }
    /// Replaces the store, for tests that use a file of their own.
    void setStore(std::unique_ptr<LogStore> store);

    /// A "Session Log…" action for a window's context menu: it opens the
    /// Session Log window over `window` and shows the key that does the same.
    QAction* createAction(QWidget* window);

signals:
    /// An entry was stored or changed, so open lists can refresh.
    void changed();

private:
    explicit SessionLog(QObject* parent);
    void failed(QWidget* window, const LogResult& result);
    void retry();
    void watchStore();
    void salvageSome();

    std::unique_ptr<LogStore> m_store;
    QTimer* m_retry = nullptr;
    QTimer* m_salvage = nullptr;
    bool m_told = false;
    bool m_damageTold = false;
    QPointer<QWidget> m_lastWindow;
    mutable std::optional<bool> m_enabled;
};
