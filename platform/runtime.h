// SPDX-License-Identifier: MIT
#pragma once

#include "services/services.h"

#include <QHash>
#include <QPushButton>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class Runtime;

// A window of the game. At most one of each class is loaded at a time; loading runs Form_Load(),
// unloading destroys the window, so the next load starts again from the design values.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(Runtime &runtime);

protected:
    // The window's load handler, run once per load, before the window is first shown.
    virtual void Form_Load() {}
    // A window closed by the window manager (close button, Alt+F4) is unloaded.
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Makes the button the window's default and cancel button: Enter and Esc press it, wherever
    // the focus is in the window.
    void setDefaultAndCancelButton(QPushButton *button);

    Runtime &runtime;

private:
    friend class Runtime;
    QPointer<QPushButton> defaultAndCancelButton;
};

// The runtime services, and the lifetime of the windows. It announces, from the event loop, when no
// window is loaded any more, hidden windows included (the program ends on that): the application's
// quit-on-last-window-closed is switched off for this.
class Runtime : public QObject
{
    Q_OBJECT
public:
    Runtime(Dialogs &dialogs, RandomSource &random, Clock &clock);
    ~Runtime() override;

    // The message and input boxes, as the windows' handlers get them.
    Dialogs &dialogs() { return m_countedDialogs; }
    // True while a handler waits inside a message or input box, up to the moment the box's call
    // returns. No window is closed by the window manager then (see Form::closeEvent).
    bool boxOpen() const { return m_boxesOpen > 0; }
    RandomSource &random() { return m_random; }
    Clock &clock() { return m_clock; }

    // The loaded window of class T, loading it (and running its load handler) if need be. A loaded
    // window is not shown by loading it.
    template<class T>
    T *load()
    {
        if (T *form = loaded<T>())
            return form;
        T *form = new T(*this);
        m_loaded.insert(&T::staticMetaObject, form);
        static_cast<Form *>(form)->Form_Load();
        return form;
    }

    // Loads the window if need be, shows it and brings it forward.
    template<class T>
    T *show()
    {
        T *form = load<T>();
        // Its load handler may have unloaded it again.
        if (loaded<T>() == form)
            bringForward(form);
        return loaded<T>();
    }

    template<class T>
    T *loaded() const
    {
        return static_cast<T *>(m_loaded.value(&T::staticMetaObject).data());
    }

    // Runs work once, in a turn of the event loop after the window's first paint, when what was
    // painted has reached the screen; not at all if the window or context goes first.
    static void afterFirstPaint(QWidget *window, QObject *context, std::function<void()> work);

    bool isLoaded(const Form *form) const;
    int loadedCount() const;

    // Closes and destroys the window. Once nothing is loaded, allUnloaded() follows from the event
    // loop; a window loaded before then keeps the program running.
    void unload(Form *form);
    void unloadAll();

signals:
    // Emitted from the event loop when the last window has gone.
    void allUnloaded();

private:
    void bringForward(Form *form);
    void quitIfNothingLoaded();

    // Passes every call on to the runtime's dialogs and counts the boxes open meanwhile.
    class CountedDialogs final : public Dialogs
    {
    public:
        CountedDialogs(Dialogs &dialogs, int &open);
        int messageBox(const QString &text, int style, const std::optional<QString> &title = {}) override;
        QString inputBox(const QString &prompt, const QString &title) override;

    private:
        Dialogs &m_dialogs;
        int &m_open;
    };

    Dialogs &m_dialogs;
    int m_boxesOpen = 0;
    CountedDialogs m_countedDialogs{m_dialogs, m_boxesOpen};
    RandomSource &m_random;
    Clock &m_clock;
    bool m_quitCheckQueued = false;
    QHash<const QMetaObject *, QPointer<Form>> m_loaded;
};
