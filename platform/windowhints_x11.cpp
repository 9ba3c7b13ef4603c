// SPDX-License-Identifier: MIT
// The window hints on X11, through XCB: the Motif hints and the extended window manager states.
#include "platform/windowhints_x11.h"

#include <QGuiApplication>
#include <QList>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr quint32 hintsFunctions = 1u << 0; // the functions field is set
constexpr quint32 functionAll = 1u << 0;    // with it, the listed functions are the ones taken away
constexpr quint32 functionMove = 1u << 2;

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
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

} // namespace

void WindowHints::X11::takeAwayMove(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const auto xWindow = xcb_window_t(window->winId());
    const xcb_atom_t atom = atomNamed(connection, "_MOTIF_WM_HINTS");
    if (atom == XCB_ATOM_NONE)
        return;

    // Start from what Qt asked for the window's flags and change only the move function.
    std::array<quint32, 5> hints{};
    if (xcb_get_property_reply_t *reply =
            xcb_get_property_reply(connection, xcb_get_property(connection, 0, xWindow, atom, atom, 0, 5), nullptr)) {
        if (reply->format == 32 && xcb_get_property_value_length(reply) == int(sizeof(hints)))
            std::memcpy(hints.data(), xcb_get_property_value(reply), sizeof(hints));
        std::free(reply);
    }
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
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xWindow, atom, atom, 32, quint32(hints.size()), hints.data());
    xcb_flush(connection);
}

// Before the window is mapped, its _NET_WM_STATE is the client's to write; Qt adds its own states
// to what it finds there when it maps the window.
void WindowHints::X11::skipTaskBar(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const auto xWindow = xcb_window_t(window->winId());
    const xcb_atom_t state = atomNamed(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskBar = atomNamed(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskBar == XCB_ATOM_NONE)
        return;

    QList<xcb_atom_t> states;
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, xWindow, state, XCB_ATOM_ATOM, 0, 1024), nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            states = QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)));
        }
        std::free(reply);
    }
    if (!states.contains(skipTaskBar))
        states.append(skipTaskBar);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xWindow, state, XCB_ATOM_ATOM, 32, quint32(states.size()),
                        states.constData());
    xcb_flush(connection);
}
