// SPDX-License-Identifier: MIT
#include "platform/application.h"

#include "generated/appinfo.h"
#include "platform/captionframe.h"
#include "platform/fonts.h"
#include "platform/runtime.h"
#ifdef BRAMBULYA_HAVE_WASM
#include "platform/application_wasm.h"
#endif

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// A window of the game and a frame are plain widgets, which Qt would present as mere panels
// ("filler"); screen readers look for windows, and for groups named by their caption.
QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<Form *>(object); form && form->isWindow())
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto *frame = qobject_cast<CaptionFrame *>(object))
        return new QAccessibleWidget(frame, QAccessible::Grouping);
    return nullptr;
}

} // namespace

bool Application::installQtRussian(QApplication &app)
{
#ifdef Q_OS_WIN
    // The Windows program carries Qt's translations with it, in translations/ beside the program.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
#elif defined(BRAMBULYA_HAVE_WASM)
    // The program in the browser carries them in its resources.
    const QString folder = QLatin1String(Wasm::translationsFolder);
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder)) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

void Application::prepare(QApplication &app)
{
#ifdef BRAMBULYA_HAVE_WASM
    // In a browser page the program brings its own fonts, and its end is passed on to the page.
    Wasm::prepare(app);
#endif
    QApplication::setFont(Fonts::windowDefault());
    installQtRussian(app);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppInfo::appId));
    QAccessible::installFactory(accessibleFor);
}
