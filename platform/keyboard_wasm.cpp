// SPDX-License-Identifier: MIT
#include "platform/keyboard_wasm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <emscripten.h>
#include <emscripten/bind.h>

#include <string>

namespace {

// The page's side. The input is made at the first need, so that a page played with the mouse
// and the keys never has one. It lies over the game's field (a browser may scroll to the element
// that has the focus), invisible and never under the pointer; 16 px is the text size below which
// a phone's browser zooms in on a field that takes the focus.
//   Module.brambulyaKeyboard.finger: whether the last press on the page was a finger's (or a
//     pen's) rather than the mouse's or a key's.
//   focus(...): the input over the field, with its text and selection, takes the page's focus;
//     again: blurred first, so that a keyboard the player put away comes up again.
//   release(): the canvas has the page's focus again, if the input had it.
// Its text, caret and keys go to brambulyaKeyboardText and brambulyaKeyboardKey; Enter while the
// keyboard composes a word belongs to the keyboard.
EM_JS(void, brambulya_keyboard_install, (), {
    if (Module.brambulyaKeyboard)
        return;
    var state = { finger: false, input: null };
    Module.brambulyaKeyboard = state;
    window.addEventListener("pointerdown", function(event) {
        if (event.isTrusted)
            state.finger = event.pointerType !== "mouse";
    }, true);
    window.addEventListener("keydown", function(event) {
        if (event.isTrusted && event.target !== state.input)
            state.finger = false;
    }, true);

    var send = function() {
        var input = state.input;
        Module.brambulyaKeyboardText(input.value, input.selectionStart, input.selectionEnd);
    };
    var gameKey = function(event) {
        var key = event.keyCode === 13 ? "Enter" : event.key;
        if (key === "Enter" || key === "Escape" || key === "Tab")
            return key;
        var number = key.length > 1 && key.charAt(0) === "F" ? Number(key.substring(1)) : 0;
        return number >= 1 && number <= 12 ? key : "";
    };
    var onKey = function(event) {
        if (event.isComposing)
            return;
        var key = gameKey(event);
        if (!key)
            return;
        event.preventDefault();
        if (event.type !== "keydown")
            return;
        Module.brambulyaKeyboardKey(key, event.shiftKey);
        if (Module.brambulyaFinishWithinGesture)
            Module.brambulyaFinishWithinGesture();
    };
    state.make = function() {
        if (state.input)
            return state.input;
        var input = document.createElement("input");
        input.type = "text";
        input.setAttribute("inputmode", "decimal");
        input.setAttribute("enterkeyhint", "done");
        input.setAttribute("autocomplete", "off");
        input.setAttribute("autocorrect", "off");
        input.setAttribute("autocapitalize", "off");
        input.spellcheck = false;
        input.className = "brambulya-keyboard";
        input.style.cssText = "position:fixed;margin:0;padding:0;border:0;outline:none;opacity:0;"
            + "background:transparent;color:transparent;caret-color:transparent;font-size:16px;"
            + "pointer-events:none;z-index:1";
        input.addEventListener("input", send);
        input.addEventListener("keydown", onKey);
        input.addEventListener("keyup", onKey);
        document.addEventListener("selectionchange", function() {
            if (document.activeElement === input)
                send();
        });
        document.body.appendChild(input);
        state.input = input;
        return input;
    };
    state.canvas = function() {
        var canvases = Module.qtCanvasElements;
        return canvases && canvases.length ? canvases[0] : document.querySelector("canvas");
    };
});

EM_JS(bool, brambulya_keyboard_finger, (), {
    return Module.brambulyaKeyboard.finger;
});

EM_JS(void, brambulya_keyboard_focus,
      (int x, int y, int width, int height, const char *text, int start, int end, const char *label, bool again), {
    var state = Module.brambulyaKeyboard;
    var input = state.make();
    input.style.left = x + "px";
    input.style.top = y + "px";
    input.style.width = width + "px";
    input.style.height = height + "px";
    input.setAttribute("aria-label", UTF8ToString(label));
    input.value = UTF8ToString(text);
    input.setSelectionRange(start, end);
    if (document.activeElement === input && !again)
        return;
    if (document.activeElement === input)
        input.blur();
    input.focus({ preventScroll: true });
});

EM_JS(void, brambulya_keyboard_set, (const char *text, int start, int end), {
    var input = Module.brambulyaKeyboard.input;
    if (!input)
        return;
    input.value = UTF8ToString(text);
    input.setSelectionRange(start, end);
});

EM_JS(void, brambulya_keyboard_release, (), {
    var state = Module.brambulyaKeyboard;
    if (!state.input || document.activeElement !== state.input)
        return;
    state.input.blur();
    var canvas = state.canvas();
    if (canvas)
        canvas.focus({ preventScroll: true });
});

QLineEdit *editable(QObject *object)
{
    auto *edit = qobject_cast<QLineEdit *>(object);
    return edit && edit->isEnabled() && !edit->isReadOnly() && edit->isVisible() ? edit : nullptr;
}

class KeyboardBridge final : public QObject
{
public:
    explicit KeyboardBridge(QApplication &app)
        : QObject(&app)
    {
        instance = this;
        brambulya_keyboard_install();
        connect(&app, &QGuiApplication::focusObjectChanged, this, &KeyboardBridge::focusChanged);
        app.installEventFilter(this);
        // Long enough for the box that follows an answered one to open.
        m_release.setSingleShot(true);
        m_release.setInterval(500);
        connect(&m_release, &QTimer::timeout, this, &KeyboardBridge::release);
    }

    ~KeyboardBridge() override { instance = nullptr; }

    // The input's text and selection, in UTF-16 code units as the page counts them, become the
    // field's.
    void takeText(const QString &text, int start, int end)
    {
        QLineEdit *edit = m_edit;
        if (!edit || !edit->hasFocus())
            return;
        if (edit->text() != text) {
            // As typed: what the field allows (its length, a validator) stays the field's.
            edit->selectAll();
            if (text.isEmpty())
                edit->del();
            else
                edit->insert(text);
        }
        if (edit->text() != text) {
            brambulya_keyboard_set(edit->text().toUtf8().constData(), edit->cursorPosition(), edit->cursorPosition());
            return;
        }
        start = qBound(0, start, int(text.size()));
        end = qBound(start, end, int(text.size()));
        if (start == end)
            edit->setCursorPosition(end);
        else
            edit->setSelection(start, end - start);
    }

    void pressKey(const QString &name, bool shift)
    {
        QWindow *window = QGuiApplication::focusWindow();
        if (!window)
            return;
        int key = 0;
        QString text;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (name == u"Enter") {
            key = Qt::Key_Return;
            text = QStringLiteral("\r");
        } else if (name == u"Escape") {
            key = Qt::Key_Escape;
            text = QString(QChar(0x1b));
        } else if (name == u"Tab") {
            key = shift ? Qt::Key_Backtab : Qt::Key_Tab;
            modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
            text = QStringLiteral("\t");
        } else if (name.size() > 1 && name.front() == u'F') {
            key = Qt::Key_F1 + name.mid(1).toInt() - 1;
        }
        if (!key)
            return;
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, QEvent::KeyPress, key, modifiers, text);
        if (QWindow *after = QGuiApplication::focusWindow())
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                after, QEvent::KeyRelease, key, modifiers, text);
    }

    static KeyboardBridge *instance;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            // A tap on the field the keyboard is for brings the keyboard up again, if the player
            // put it away.
            if (QLineEdit *edit = editable(watched); edit && edit->hasFocus() && brambulya_keyboard_finger())
                take(edit, true);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_edit && m_active && (watched == m_edit || watched == m_edit->window()))
                QTimer::singleShot(0, this, [this] {
                    if (m_edit && m_active)
                        take(m_edit, false);
                });
            break;
        default:
            break;
        }
        return false;
    }

private:
    void focusChanged(QObject *object)
    {
        if (QLineEdit *edit = editable(object); edit && (m_active || brambulya_keyboard_finger())) {
            take(edit, false);
            return;
        }
        // Another box may follow at once and keep the keyboard.
        if (m_active)
            m_release.start();
    }

    void take(QLineEdit *edit, bool again)
    {
        m_release.stop();
        m_active = true;
        m_edit = edit;
        const QRect field(edit->mapToGlobal(QPoint(0, 0)), edit->size());
        QString label = edit->accessibleName();
        if (auto *box = qobject_cast<QInputDialog *>(edit->window()); box && label.isEmpty())
            label = box->labelText();
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int end = edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
        brambulya_keyboard_focus(field.x(), field.y(), field.width(), field.height(), edit->text().toUtf8().constData(),
                                 start, end, label.toUtf8().constData(), again);
    }

    void release()
    {
        if (QLineEdit *edit = editable(QGuiApplication::focusObject())) {
            take(edit, false);
            return;
        }
        m_active = false;
        m_edit = nullptr;
        brambulya_keyboard_release();
    }

    QPointer<QLineEdit> m_edit;
    bool m_active = false;
    QTimer m_release;
};

KeyboardBridge *KeyboardBridge::instance = nullptr;

void onText(std::string text, int start, int end)
{
    if (KeyboardBridge::instance)
        KeyboardBridge::instance->takeText(QString::fromStdString(text), start, end);
}

void onKey(std::string key, bool shift)
{
    if (KeyboardBridge::instance)
        KeyboardBridge::instance->pressKey(QString::fromStdString(key), shift);
}

EMSCRIPTEN_BINDINGS(brambulya_keyboard)
{
    emscripten::function("brambulyaKeyboardText", &onText);
    emscripten::function("brambulyaKeyboardKey", &onKey);
}

} // namespace

void Wasm::leaveKeyboardToPage()
{
    // Qt makes its input context only while this names none, and "none" is no context at all.
    qputenv("QT_IM_MODULE", "none");
}

void Wasm::installKeyboard(QApplication &app)
{
    new KeyboardBridge(app);
}
