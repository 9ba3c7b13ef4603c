// SPDX-License-Identifier: MIT
#include "platform/runtime.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

Form::Form(Runtime &runtime)
    : QWidget(nullptr)
    , runtime(runtime)
{
}

void Form::closeEvent(QCloseEvent *event)
{
    // While a message or input box is open no other window of the game takes input, its close
    // button and Alt+F4 included: the handler that opened the box is still running inside it, and
    // unloading its window would delete the window from under that handler. That holds until the
    // box's call has returned: a close that comes in the same turn of the box's event loop as the
    // answer, once the box has gone, is refused too.
    if (runtime.boxOpen()) {
        event->ignore();
        return;
    }
    event->accept();
    runtime.unload(this);
}

void Form::setDefaultAndCancelButton(QPushButton *button)
{
    button->setDefault(true);
    defaultAndCancelButton = button;
}

void Form::keyPressEvent(QKeyEvent *event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter presses the button that has the focus, as Space does; a button that is neither the
    // default nor an auto-default one passes it on to its window.
    if (plain && enter) {
        if (auto *focused = qobject_cast<QPushButton *>(focusWidget()); focused && focused->isEnabled() && focused->isVisible()) {
            focused->click();
            return;
        }
    }
    if (defaultAndCancelButton && plain && (enter || key == Qt::Key_Escape)) {
        defaultAndCancelButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

Runtime::CountedDialogs::CountedDialogs(Dialogs &dialogs, int &open)
    : m_dialogs(dialogs)
    , m_open(open)
{
}

namespace {
// Counts one more for as long as it lives.
struct Counting
{
    explicit Counting(int &counter)
        : count(counter)
    {
        ++count;
    }
    ~Counting() { --count; }
    int &count;
};
} // namespace

int Runtime::CountedDialogs::messageBox(const QString &text, int style, const std::optional<QString> &title)
{
    const Counting open(m_open);
    return m_dialogs.messageBox(text, style, title);
}

QString Runtime::CountedDialogs::inputBox(const QString &prompt, const QString &title)
{
    const Counting open(m_open);
    return m_dialogs.inputBox(prompt, title);
}

Runtime::Runtime(Dialogs &dialogs, RandomSource &random, Clock &clock)
    : m_dialogs(dialogs)
    , m_random(random)
    , m_clock(clock)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        app->setQuitOnLastWindowClosed(false);
}

Runtime::~Runtime()
{
    // Windows still loaded go with the runtime they refer to.
    const auto forms = m_loaded.values();
    m_loaded.clear();
    for (const QPointer<Form> &form : forms)
        delete form.data();
}

bool Runtime::isLoaded(const Form *form) const
{
    return form && m_loaded.value(form->metaObject()) == form;
}

void Runtime::unload(Form *form)
{
    if (!isLoaded(form))
        return;
    m_loaded.remove(form->metaObject());
    form->hide();
    form->deleteLater();
    // Queued, so that a window loaded later in the same handler keeps the program running; once,
    // however many windows that handler unloads.
    if (!m_quitCheckQueued) {
        m_quitCheckQueued = true;
        QMetaObject::invokeMethod(this, &Runtime::quitIfNothingLoaded, Qt::QueuedConnection);
    }
}

void Runtime::unloadAll()
{
    const auto forms = m_loaded.values();
    for (const QPointer<Form> &form : forms)
        unload(form.data());
}

void Runtime::bringForward(Form *form)
{
    if (form->isMinimized())
        form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    // Shown at its own place and size. show() would ask the platform for its default state, which
    // in a browser page is full screen; elsewhere it comes to the same.
    form->setVisible(true);
    form->raise();
    form->activateWindow();
}

namespace {

// Watches one window for its first paint, then hands the work to the event loop and goes.
class FirstPaintWatch final : public QObject
{
public:
    FirstPaintWatch(QWidget *window, QObject *context, std::function<void()> work)
        : QObject(window)
        , m_context(context)
        , m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The paint goes on to the window after this; its picture reaches the screen when
            // the paint has ended, so the work waits for the event loop.
            if (m_context)
                QTimer::singleShot(0, m_context.data(), std::move(m_work));
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_work;
};

} // namespace

void Runtime::afterFirstPaint(QWidget *window, QObject *context, std::function<void()> work)
{
    new FirstPaintWatch(window, context, std::move(work));
}

int Runtime::loadedCount() const
{
    // A window deleted behind the runtime's back leaves a null entry; it is not loaded.
    return int(std::count_if(m_loaded.cbegin(), m_loaded.cend(), [](const QPointer<Form> &form) { return !form.isNull(); }));
}

void Runtime::quitIfNothingLoaded()
{
    m_quitCheckQueued = false;
    if (loadedCount() > 0)
        return;
    emit allUnloaded();
}
