// SPDX-License-Identifier: MIT
#include "platform/windowsystem.h"

#ifdef BRAMBULYA_HAVE_XCB
#include <xcb/xcb.h>
#endif
#ifdef BRAMBULYA_HAVE_WASM
#include "platform/keyboard_wasm.h"
#endif

namespace {

// Qt reads -platform NAME and --platform NAME among the program's arguments.
bool namesPlatform(const QByteArrayList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            return true;
    }
    return false;
}

} // namespace

QByteArray WindowSystem::preferredPlatform(const QByteArrayList &arguments, const QProcessEnvironment &environment,
                                           const XServerProbe &xServerAnswers)
{
    // Qt treats an empty QT_QPA_PLATFORM as an unset one.
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty() || namesPlatform(arguments))
        return {};
    const QByteArray display = environment.value(QStringLiteral("DISPLAY")).toLocal8Bit();
    if (display.isEmpty() || !xServerAnswers(display))
        return {};
    return QByteArrayLiteral("xcb");
}

bool WindowSystem::xServerAnswers(const QByteArray &display)
{
#ifdef BRAMBULYA_HAVE_XCB
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
#else
    Q_UNUSED(display);
    return false;
#endif
}

void WindowSystem::choosePlatform(int argc, char **argv)
{
#ifdef BRAMBULYA_HAVE_WASM
    // In a browser page the page's own input carries a phone's keyboard to the game.
    Wasm::leaveKeyboardToPage();
#endif
    QByteArrayList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    const QByteArray platform = preferredPlatform(arguments, QProcessEnvironment::systemEnvironment(), xServerAnswers);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}
