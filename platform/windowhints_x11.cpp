// SPDX-License-Identifier: MIT
// The window hints on X11, through XCB: the Motif hints and the extended window manager states.
#include "platform/windowhints_x11.h"

#include <QGuiApplication>
#include <QList>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr int hintsLength = 5;
constexpr quint32 hintsFunctions = 1u << 0; // the functions field is set
constexpr quint32 functionAll = 1u << 0;    // with it, the listed functions are the ones taken away
constexpr quint32 functionMove = 1u << 2;

// The X connection and the window's X id; none where Qt offers no X connection.
struct NativeWindow
{
    xcb_connection_t *connection;
    xcb_window_t window;
};

std::optional<NativeWindow> nativeWindow(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    return NativeWindow{x11->connection(), xcb_window_t(window->winId())};
}

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// A property of 32-bit values as the window holds it: empty where it is not set or is of another
// type or format.
QList<quint32> property32(const NativeWindow &native, xcb_atom_t property, xcb_atom_t type, quint32 maxValues)
{
    QList<quint32> values;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(native.connection, 0, native.window, property, type, 0, maxValues);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(native.connection, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == type) {
            const auto *first = static_cast<const quint32 *>(xcb_get_property_value(reply));
            values = QList<quint32>(first, first + xcb_get_property_value_length(reply) / int(sizeof(quint32)));
        }
        std::free(reply);
    }
    return values;
}

void setProperty32(const NativeWindow &native, xcb_atom_t property, xcb_atom_t type, const QList<quint32> &values)
{
    xcb_change_property(native.connection, XCB_PROP_MODE_REPLACE, native.window, property, type, 32,
                        quint32(values.size()), values.constData());
    xcb_flush(native.connection);
}

} // namespace

void WindowHints::X11::takeAwayMove(QWidget *window)
{
    const std::optional<NativeWindow> native = nativeWindow(window);
    if (!native)
        return;
    const xcb_atom_t atom = atomNamed(native->connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;

    // Start from what Qt asked for the window's flags and change only the move function.
    QList<quint32> hints = property32(*native, atom, atom, hintsLength);
    if (hints.size() != hintsLength)
        hints = QList<quint32>(hintsLength, 0);
    quint32 &flags = hints[0];
    quint32 &functions = hints[1];
    if (!(flags & hintsFunctions)) {
        flags |= hintsFunctions;
        functions = functionAll | functionMove; // everything but moving
    } else if (functions & functionAll) {
        functions |= functionMove;
    } else {
        functions &= ~functionMove;
    }
    setProperty32(*native, atom, atom, hints);
}

// Before the window is mapped, its _NET_WM_STATE is the client's to write; Qt adds its own states
// to what it finds there when it maps the window.
void WindowHints::X11::skipTaskBar(QWidget *window)
{
    const std::optional<NativeWindow> native = nativeWindow(window);
    if (!native)
        return;
    const xcb_atom_t state = atomNamed(native->connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskBar = atomNamed(native->connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskBar == XCB_ATOM_NONE)
        return;

    QList<quint32> states = property32(*native, state, XCB_ATOM_ATOM, 1024);
    if (!states.contains(skipTaskBar))
        states.append(skipTaskBar);
    setProperty32(*native, state, XCB_ATOM_ATOM, states);
}
