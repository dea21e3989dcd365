// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NativeFrame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

#ifdef WYRMHOLD_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace {
#ifdef WYRMHOLD_HAVE_XCB
// Null on any platform but xcb, and the callers take that as nothing to ask and return early. The
// connection belongs to Qt and is only borrowed here.
xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Waits for the server's reply. The 0 passed for only_if_exists makes the server create a missing
// name, so XCB_ATOM_NONE means that the request failed, and a valid atom does not show that the
// window manager supports it.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// The 32-bit values of a property, at most `count` of them.
QList<uint32_t> cardinals(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                          uint32_t count)
{
    QList<uint32_t> values;
    // The length is counted in 32-bit units, so `count` is passed unchanged. A missing property
    // comes back with format 0 and one of another type with no data, so both give an empty list.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, count);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 16 bytes make four values.
        const int length = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < length; ++i)
            values << data[i];
    }
    std::free(reply);
    return values;
}

// Watches the X events for the window manager focusing one window.
class FocusWatch final : public QObject, public QAbstractNativeEventFilter
{
public:
    FocusWatch(QWidget* window, std::function<void()> handler)
        : QObject(window), m_id(static_cast<xcb_window_t>(window->winId())), m_handler(std::move(handler))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FocusWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    FocusWatch(const FocusWatch&) = delete;
    FocusWatch& operator=(const FocusWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client; masking it lets 0x89 match
        // XCB_FOCUS_IN (9) as well.
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        // Focus that merely follows the pointer, or that moves because a keyboard grab starts or
        // ends, is not the window manager's choice. The zero timer runs the handler after Qt has
        // had the event, and drops it if this watch is destroyed first.
        if (focus->event == m_id && focus->detail != XCB_NOTIFY_DETAIL_POINTER && focus->mode != XCB_NOTIFY_MODE_GRAB &&
            focus->mode != XCB_NOTIFY_MODE_UNGRAB)
            QTimer::singleShot(0, this, m_handler);
        return false; // Qt handles the event as ever
    }

private:
    xcb_window_t m_id;
    std::function<void()> m_handler;
};

xcb_window_t rootOf(xcb_connection_t* connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}
#endif
} // namespace

void NativeFrame::requestTitleOnly([[maybe_unused]] QWidget* window)
{
#ifdef WYRMHOLD_HAVE_XCB
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    // Motif hints: flags, functions, decorations, input mode, status.
    constexpr uint32_t kFunctionsGiven = 1u << 0;
    constexpr uint32_t kDecorationsGiven = 1u << 1;
    constexpr uint32_t kFunctionMove = 1u << 2;
    constexpr uint32_t kDecorBorder = 1u << 1;
    constexpr uint32_t kDecorTitle = 1u << 3;
    // Works out as {3, 4, 10, 0, 0}: both fields given, move only, border (2) plus title (8).
    const uint32_t hints[5] = {kFunctionsGiven | kDecorationsGiven, kFunctionMove, kDecorBorder | kDecorTitle, 0, 0};
    const xcb_atom_t motif = atom(connection, "_MOTIF_WM_HINTS");
    if (motif == XCB_ATOM_NONE)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The property's type is the same atom as its name. xcb buffers requests, so the flush is what
    // sends this one now.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
    xcb_flush(connection);
#endif
}

std::optional<QMargins> NativeFrame::requestExtents([[maybe_unused]] QWidget* window)
{
#ifdef WYRMHOLD_HAVE_XCB
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = rootOf(connection);
    const xcb_atom_t supported = atom(connection, "_NET_SUPPORTED");
    const xcb_atom_t request = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    // Without this check, a window manager that does not advertise the request would cost the
    // whole wait below for nothing.
    if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE ||
        !cardinals(connection, root, supported, XCB_ATOM_ATOM, 1024).contains(request))
        return std::nullopt;

    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // Sent to the root window with these two masks, the message reaches the window manager, which
    // selects for them there.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The window manager sets _NET_FRAME_EXTENTS (left, right, top, bottom) in answer.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Each try is a round trip to the server, then a 4 ms sleep. Fifty tries block the calling
        // thread for at least 200 ms before giving up.
        const QList<uint32_t> sides = cardinals(connection, id, extents, XCB_ATOM_CARDINAL, 4);
        // QMargins takes left, top, right, bottom, hence the swapped indexes: 1, 2, 30, 4 becomes
        // QMargins(1, 30, 2, 4).
        if (sides.size() == 4)
            return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
        QThread::msleep(4);
    }
#endif
    return std::nullopt;
}

void NativeFrame::watchFocus([[maybe_unused]] QWidget* window, [[maybe_unused]] std::function<void()> handler)
{
#ifdef WYRMHOLD_HAVE_XCB
    // The watch is a child of `window`, which deletes it. Without an X11 connection the handler is
    // dropped and never runs.
    if (x11Connection())
        new FocusWatch(window, std::move(handler));
#endif
}
