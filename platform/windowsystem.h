// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QProcessEnvironment>

#include <functional>

// Which of Qt's window-system plugins the game runs on. The windows keep their own places on the
// screen and some cannot be moved, which a window manager grants an X11 client and a Wayland
// compositor grants no client; so in a Wayland session with XWayland the game runs as an X11
// client. A player who names a platform (QT_QPA_PLATFORM, -platform) gets that one.
namespace WindowSystem {

// Whether an X server accepts a connection on this display (a $DISPLAY value).
using XServerProbe = std::function<bool(const QByteArray &display)>;

// The platform to ask Qt for, given the program's arguments and environment: "xcb" when the
// player named none and the X server of $DISPLAY answers, otherwise empty (Qt's own choice).
QByteArray preferredPlatform(const QByteArrayList &arguments, const QProcessEnvironment &environment,
                             const XServerProbe &xServerAnswers);

// Connects to the X server of this display and disconnects again.
bool xServerAnswers(const QByteArray &display);

// Applies the choice for this process before its QApplication is made: sets QT_QPA_PLATFORM.
void choosePlatform(int argc, char **argv);

} // namespace WindowSystem
