// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <coroutine>
#include <cstdio>
#include <ctime>
#include <exception>
#include <functional>
#include <utility>

// Tools for driving the real windows in the real event loop and timing a
// click to the end of the paint that shows its effect.
namespace ClickProbe {
inline long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

using WidgetTest = std::function<bool(const QWidget*)>;

/// The application that watches for a paint: a widget's paint event is sent
/// from inside another delivery (an update request or an expose), which also
/// flushes the painted backing store to the screen; the paint counts as done
/// when that enclosing delivery returns.
class ProbeApplication : public QApplication
{
public:
    using Done = std::function<void(long long endNs, QWidget* window)>;

    using QApplication::QApplication;

    /// Calls `done` once, at the end of the next paint of a widget that passes `test`.
    void watchPaint(WidgetTest test, Done done)
    {
        m_test = std::move(test);
        m_done = std::move(done);
        m_paintDepth = 0;
        ++m_watch;
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        const int depth = ++m_depth;
        // Only a widget on screen counts: the program also draws hidden windows off screen.
        if (m_test && m_paintDepth == 0 && event->type() == QEvent::Paint && receiver->isWidgetType() &&
            static_cast<QWidget*>(receiver)->isVisible() && m_test(static_cast<QWidget*>(receiver))) {
            m_paintDepth = depth;
            m_painted = static_cast<QWidget*>(receiver)->window();
            // Should the paint not sit inside a delivery that returns to this
            // loop, the loop's next turn ends it instead.
            QTimer::singleShot(0, this, [this, watch = m_watch] {
                if (watch == m_watch && m_paintDepth != 0)
                    finish();
            });
        }
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        if (m_paintDepth != 0 && depth < m_paintDepth)
            finish();
        return result;
    }

private:
    void finish()
    {
        const long long end = monotonicNs();
        Done done = std::move(m_done);
        m_test = nullptr;
        m_done = nullptr;
        m_paintDepth = 0;
        ++m_watch;
        if (done)
            done(end, m_painted.data());
    }

    WidgetTest m_test;
    Done m_done;
    QPointer<QWidget> m_painted;
    int m_depth = 0;
    int m_paintDepth = 0;
    unsigned m_watch = 0;
};

inline ProbeApplication& probe()
{
    return *static_cast<ProbeApplication*>(QCoreApplication::instance());
}

/// Sends a left-button press or release to the middle of `widget`, as the
/// window under the pointer would pass it on.
inline void sendMouse(QWidget* widget, QEvent::Type type)
{
    const QPointF local = QRectF(widget->rect()).center();
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, local, QPointF(widget->mapTo(widget->window(), local.toPoint())),
                      QPointF(widget->mapToGlobal(local.toPoint())), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

/// A script of clicks and waits: it starts at once and runs on between its
/// awaits from whichever event loop (the menu's, a modal window's) is running.
struct Script
{
    struct promise_type
    {
        Script get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
};

inline void resumeLater(std::coroutine_handle<> handle, int ms = 0)
{
    QTimer::singleShot(ms, qApp, [handle] { handle.resume(); });
}

/// Waits `ms` milliseconds with the event loop running.
struct Pause
{
    int ms = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const { resumeLater(handle, ms); }
    void await_resume() const noexcept {}
};

/// Waits for the next paint of a widget that passes `test`; gives the window painted.
struct Painted
{
    WidgetTest test;
    QWidget* window = nullptr;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        probe().watchPaint(test, [this, handle](long long, QWidget* painted) {
            window = painted;
            resumeLater(handle);
        });
    }
    QWidget* await_resume() const noexcept { return window; }
};

/// Clicks `button` and waits for the next paint of a widget that passes
/// `test`: milliseconds from the release (the click) to the end of that
/// paint. The click runs from the event loop, so a modal window it opens
/// runs its own loop while the script goes on.
struct ClickToPaint
{
    QPointer<QAbstractButton> button;
    WidgetTest test;
    long long startNs = 0;
    double ms = -1;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        probe().watchPaint(test, [this, handle](long long endNs, QWidget*) {
            ms = static_cast<double>(endNs - startNs) / 1e6;
            resumeLater(handle);
        });
        QTimer::singleShot(0, qApp, [this, target = button] {
            if (!target)
                return;
            sendMouse(target, QEvent::MouseButtonPress);
            startNs = monotonicNs();
            sendMouse(target, QEvent::MouseButtonRelease);
            // A modal window may have run and closed in between: touch nothing here.
        });
    }
    double await_resume() const noexcept { return ms; }
};

/// Clicks `button` and waits until its handler has returned: milliseconds
/// from the release to that return. For clicks that open no window.
struct ClickToReturn
{
    QPointer<QAbstractButton> button;
    double ms = -1;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        QTimer::singleShot(0, qApp, [this, handle] {
            if (button) {
                sendMouse(button, QEvent::MouseButtonPress);
                const long long start = monotonicNs();
                sendMouse(button, QEvent::MouseButtonRelease);
                ms = static_cast<double>(monotonicNs() - start) / 1e6;
            }
            resumeLater(handle);
        });
    }
    double await_resume() const noexcept { return ms; }
};
} // namespace ClickProbe
