// SPDX-License-Identifier: MIT
// Keys as the browser sends them, with the layout's character as the event's key and the key's
// place as its code, dispatched on the canvas Qt reads its keys from: which key, modifiers and text
// a widget gets, and whether a Ctrl+H shortcut fires. With a layout whose letters are not Latin,
// Ctrl and a letter key are the Latin shortcut of that key's place; any other key keeps the
// layout's character. Runs in a browser page (browser-run.py).
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTest>
#include <QWidget>

#include <emscripten/val.h>

namespace {

// A widget that keeps the last key press it got.
class KeyTarget final : public QWidget
{
public:
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        key = event->key();
        modifiers = event->modifiers();
        text = event->text();
        ++presses;
    }
};

struct Modifiers
{
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// A key press and release as the browser dispatches them on the canvas.
void sendBrowserKey(const QString &key, const QString &code, Modifiers modifiers)
{
    using emscripten::val;
    val canvas = val::global("document").call<val>("querySelector", val("canvas"));
    for (const char *type : { "keydown", "keyup" }) {
        val init = val::object();
        init.set("key", key.toStdString());
        init.set("code", code.toStdString());
        init.set("ctrlKey", modifiers.ctrl);
        init.set("shiftKey", modifiers.shift);
        init.set("altKey", modifiers.alt);
        init.set("bubbles", true);
        init.set("cancelable", true);
        canvas.call<bool>("dispatchEvent", val::global("KeyboardEvent").new_(val(type), init));
    }
}

} // namespace

class ShortcutKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyOfTheBrowsersKey_data();
    void keyOfTheBrowsersKey();

private:
    KeyTarget *m_target = nullptr;
    QShortcut *m_ctrlH = nullptr;
    int m_ctrlHFired = 0;
};

void ShortcutKeys::initTestCase()
{
    m_target = new KeyTarget;
    m_target->setFocusPolicy(Qt::StrongFocus);
    m_target->showNormal();
    m_target->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_target));
    m_target->setFocus();
    m_ctrlH = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), m_target);
    connect(m_ctrlH, &QShortcut::activated, this, [this] { ++m_ctrlHFired; });
}

void ShortcutKeys::keyOfTheBrowsersKey_data()
{
    QTest::addColumn<QString>("browserKey");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("shortcutFires");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");

    const QString er = QStringLiteral("р"), ef = QStringLiteral("ф");
    // Russian: the shortcut by the key's place.
    QTest::newRow("Russian Ctrl+р on the H key fires Ctrl+H")
        << er << "KeyH" << true << false << false << true << int(Qt::Key_H) << QString();
    QTest::newRow("Russian Ctrl+ф on the A key is Ctrl+A")
        << ef << "KeyA" << true << false << false << false << int(Qt::Key_A) << QString();
    QTest::newRow("Russian Ctrl+Shift+Р on the H key is Ctrl+Shift+H")
        << QStringLiteral("Р") << "KeyH" << true << true << false << false << int(Qt::Key_H) << QString();
    QTest::newRow("Greek Ctrl+θ on the U key is Ctrl+U")
        << QStringLiteral("θ") << "KeyU" << true << false << false << false << int(Qt::Key_U) << QString();
    // Typing, and Alt with a letter (a Cyrillic mnemonic), keep the layout's letter.
    QTest::newRow("Russian р on the H key types р")
        << er << "KeyH" << false << false << false << false << 0x420 << er;
    QTest::newRow("Russian Alt+р on the H key stays Alt+Р")
        << er << "KeyH" << false << false << true << false << 0x420 << QString();
    // Browsers on Windows report AltGr as Ctrl and Alt: AltGr+A with the Polish layout types ą.
    QTest::newRow("Polish AltGr+ą on the A key types ą")
        << QStringLiteral("ą") << "KeyA" << true << false << true << false << 0x104 << QStringLiteral("ą");
    // Layouts with Latin letters keep their own letters, wherever the key is.
    QTest::newRow("US Ctrl+h fires Ctrl+H")
        << "h" << "KeyH" << true << false << false << true << int(Qt::Key_H) << QString();
    QTest::newRow("AZERTY Ctrl+a on the Q key is Ctrl+A")
        << "a" << "KeyQ" << true << false << false << false << int(Qt::Key_A) << QString();
    QTest::newRow("Dvorak Ctrl+h on the J key fires Ctrl+H")
        << "h" << "KeyJ" << true << false << false << true << int(Qt::Key_H) << QString();
    // A non-Latin character away from the letter keys stays itself.
    QTest::newRow("German Ctrl+ö on the semicolon key is Ctrl+Ö")
        << QStringLiteral("ö") << "Semicolon" << true << false << false << false << int(Qt::Key_Odiaeresis) << QString();
}

void ShortcutKeys::keyOfTheBrowsersKey()
{
    QFETCH(QString, browserKey);
    QFETCH(QString, code);
    QFETCH(bool, ctrl);
    QFETCH(bool, shift);
    QFETCH(bool, alt);
    QFETCH(bool, shortcutFires);
    QFETCH(int, key);
    QFETCH(QString, text);

    m_target->presses = 0;
    m_ctrlHFired = 0;
    sendBrowserKey(browserKey, code, { ctrl, shift, alt });
    QCoreApplication::processEvents();

    QCOMPARE(m_ctrlHFired, shortcutFires ? 1 : 0);
    if (shortcutFires)
        return; // a shortcut takes the key press: the widget never sees it
    QCOMPARE(m_target->presses, 1);
    QCOMPARE(m_target->key, key);
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ControlModifier, ctrl);
    modifiers.setFlag(Qt::ShiftModifier, shift);
    modifiers.setFlag(Qt::AltModifier, alt);
    QCOMPARE(m_target->modifiers, modifiers);
    if (!text.isEmpty())
        QCOMPARE(m_target->text, text);
}

QTEST_MAIN(ShortcutKeys)
#include "tst_shortcutkeys.moc"
