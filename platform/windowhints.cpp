// SPDX-License-Identifier: MIT
// The window hints for every platform: each request goes to the implementation of the windowing
// system the program runs on; where there is none, nothing is asked.
#include "platform/windowhints.h"

#ifdef BRAMBULYA_HAVE_XCB
#include "platform/windowhints_x11.h"
#endif
#ifdef BRAMBULYA_HAVE_WIN32
#include "platform/windowhints_win.h"
#endif
#ifdef BRAMBULYA_HAVE_WASM
#include "platform/windowhints_wasm.h"
#endif

#include <QGuiApplication>

namespace {

[[maybe_unused]] bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

[[maybe_unused]] bool onWindows()
{
    return QGuiApplication::platformName() == QLatin1String("windows");
}

[[maybe_unused]] bool inBrowser()
{
    return QGuiApplication::platformName() == QLatin1String("wasm");
}

} // namespace

void WindowHints::askNotMovable([[maybe_unused]] QWidget *window)
{
#ifdef BRAMBULYA_HAVE_XCB
    if (onX11())
        X11::takeAwayMove(window);
#endif
#ifdef BRAMBULYA_HAVE_WIN32
    if (onWindows())
        Win::takeAwayMove(window);
#endif
#ifdef BRAMBULYA_HAVE_WASM
    if (inBrowser())
        Wasm::keepInPlace(window);
#endif
}

void WindowHints::askNoTaskBarButton([[maybe_unused]] QWidget *window)
{
#ifdef BRAMBULYA_HAVE_XCB
    if (onX11())
        X11::skipTaskBar(window);
#endif
#ifdef BRAMBULYA_HAVE_WIN32
    if (onWindows())
        Win::skipTaskBar(window);
#endif
}
