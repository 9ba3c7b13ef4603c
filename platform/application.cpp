// SPDX-License-Identifier: MIT
#include "platform/application.h"

#include "generated/appinfo.h"
#include "platform/captionframe.h"
#include "platform/fonts.h"
#include "platform/runtime.h"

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
    // Where Qt keeps its translations; the Windows program carries its own copy in "translations"
    // beside it.
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    auto *translator = new QTranslator(&app);
    for (const QString &folder : folders) {
        if (translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                             folder)) {
            QApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

void Application::prepare(QApplication &app)
{
    QApplication::setFont(Fonts::windowDefault());
    installQtRussian(app);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppInfo::appId));
    QAccessible::installFactory(accessibleFor);
}
