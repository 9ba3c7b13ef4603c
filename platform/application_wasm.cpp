// SPDX-License-Identifier: MIT
#include "platform/application_wasm.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFontDatabase>
#include <QTimer>

#include <emscripten.h>

namespace {

// The application's quit, seen on its way in. In the browser QApplication::exec() never returns
// (it hands the page back to the browser at once), so nothing after it would run: the runtime is
// ended here instead, with the exit code a normal end has. The end waits a moment, so that the
// page shows the screen without the windows first.
class EndsRuntimeOnQuit final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && !m_ending) {
            m_ending = true;
            QTimer::singleShot(50, this, [] { emscripten_force_exit(0); });
        }
        return false;
    }

private:
    bool m_ending = false;
};

} // namespace

void Wasm::prepare(QApplication &app)
{
    // The program's resources hold the faces in :/fonts; Qt for WebAssembly brings none here.
    QDirIterator fonts(QStringLiteral(":/fonts"), QDir::Files, QDirIterator::Subdirectories);
    while (fonts.hasNext())
        QFontDatabase::addApplicationFont(fonts.next());
    app.installEventFilter(new EndsRuntimeOnQuit(&app));
}
