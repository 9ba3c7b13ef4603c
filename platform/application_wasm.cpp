// SPDX-License-Identifier: MIT
#include "platform/application_wasm.h"

#include "platform/accessibility_wasm.h"
#include "platform/keyboard_wasm.h"
#include "platform/pixelratio_wasm.h"
#include "platform/placement_wasm.h"
#include "platform/touch_wasm.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFontDatabase>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <emscripten.h>

namespace {

// The application's quit, seen on its way in. In the browser QApplication::exec() never returns
// (it hands the page back to the browser at once), so nothing after it would run: the runtime is
// ended here instead, with the exit code a normal end has, from a turn of the event loop of its
// own rather than from deep inside the handler that quit. Qt leaves the last picture of the
// windows on the canvas: the page covers it.
class EndsRuntimeOnQuit final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && !m_ending) {
            m_ending = true;
            QTimer::singleShot(0, this, [] { emscripten_force_exit(0); });
        }
        return false;
    }

private:
    bool m_ending = false;
};

// A window manager gives the focus to another window when the active one closes: a box's window
// when the box goes, the window under a closed one. In the page nothing does, and with no active
// window the game's shortcuts (F8, Ctrl+H, ...) reach nothing and the next box of a series finds no
// window to stand over. So when the active window hides, the window active before it that is still
// shown becomes the active one again.
class ActivatesPreviousWindow final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (!window || !window->isWindow())
            return false;
        if (event->type() == QEvent::WindowActivate) {
            m_order.removeAll(window);
            m_order.append(window);
        } else if (event->type() == QEvent::Hide) {
            m_order.removeAll(window);
            const QWidget *active = QApplication::activeWindow();
            if (active && active != window)
                return false;
            if (QWidget *previous = previousShown()) {
                // Qt's active window at once, for a box that follows in the same handler to stand
                // over; the page's (where the keys go) through the platform, in a turn of the
                // event loop.
                QApplication::setActiveWindow(previous);
                previous->activateWindow();
            }
        }
        return false;
    }

private:
    // The most recently active window still shown; with none of them, any window of the game on
    // the screen.
    QWidget *previousShown()
    {
        m_order.removeAll(nullptr);
        for (qsizetype i = m_order.size() - 1; i >= 0; --i) {
            if (m_order[i]->isVisible())
                return m_order[i];
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            const Qt::WindowType type = window->windowType();
            if (window->isVisible() && (type == Qt::Window || type == Qt::Dialog))
                return window;
        }
        return nullptr;
    }

    QList<QPointer<QWidget>> m_order;
};

} // namespace

void Wasm::prepare(QApplication &app)
{
    // The program's resources hold the faces in :/fonts; Qt for WebAssembly brings none here.
    QDirIterator fonts(QStringLiteral(":/fonts"), QDir::Files, QDirIterator::Subdirectories);
    while (fonts.hasNext())
        QFontDatabase::addApplicationFont(fonts.next());
    app.installEventFilter(new EndsRuntimeOnQuit(&app));
    app.installEventFilter(new ActivatesPreviousWindow(&app));
    installAccessibility(app);
    installTouch();
    installKeyboard(app);
    installPlacement(app);
    installPixelRatio(app);
}
