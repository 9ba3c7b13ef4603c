// SPDX-License-Identifier: MIT
// The real message and input boxes of the game as a player meets them: reading a dialog the way
// the player sees it (DialogProbe), and answering the dialogs of a run one by one (DialogDriver).
#pragma once

#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace DialogProbe {

inline QStringList buttonTexts(QWidget *dialog)
{
    QStringList texts;
    for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>()) {
        for (QAbstractButton *button : box->buttons())
            texts << button->text();
    }
    return texts;
}

inline QAbstractButton *buttonWithText(QWidget *dialog, const QString &text)
{
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The message of a message box, or the prompt of an input box.
inline QString text(QWidget *dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        return box->text();
    if (auto *input = qobject_cast<QInputDialog *>(dialog))
        return input->labelText();
    return QString();
}

} // namespace DialogProbe

// Where a key goes while the window is active: to its control with the focus, or to the window.
inline QWidget *keyTarget(QWidget *window)
{
    return window->focusWidget() ? window->focusWidget() : window;
}

// What the player does in one dialog: type into its edit field (if any), then press a button by
// its caption, or instead do something else with it; or, from the keyboard alone, type where the
// focus is and press keys one after another. Whatever is to be done first, while the dialog is up
// and untouched (reading it, closing a window behind it), goes in before.
struct Step
{
    QString typed;
    QString button;
    std::function<void(QWidget *dialog)> instead;
    std::function<void(QWidget *dialog)> before;
    QList<Qt::Key> keys;
};

inline Step click(const QString &button) { return {QString(), button, {}, {}, {}}; }
inline Step type(const QString &typed) { return {typed, DialogButtons::ok, {}, {}, {}}; }
inline Step typeAndClick(const QString &typed, const QString &button) { return {typed, button, {}, {}, {}}; }
inline Step answerBy(std::function<void(QWidget *dialog)> action) { return {QString(), QString(), std::move(action), {}, {}}; }

// Keys pressed one after another where the dialog's keyboard focus is, after the text typed
// there, with the dialog active, as a player who never takes the mouse.
inline Step pressKeys(const QList<Qt::Key> &keys, const QString &typed = QString())
{
    return {typed, QString(), {}, {}, keys};
}

// A key pressed where the dialog's keyboard focus is (Enter, Esc).
inline Step press(Qt::Key key, const QString &typed = QString())
{
    return pressKeys({key}, typed);
}

// The dialog's title-bar close button, as the window manager passes it on.
inline Step closeTheBox(const QString &typed = QString())
{
    return {typed, QString(), [](QWidget *dialog) { dialog->close(); }, {}, {}};
}

inline Step beforeAnswering(Step step, std::function<void(QWidget *dialog)> before)
{
    step.before = std::move(before);
    return step;
}

// Answers the modal dialogs of a run as a player would, one step per dialog, from zero-delay
// timers, and notes what each dialog showed together with what the main window's fields showed
// meanwhile. A dialog that comes when no step is left is noted as unexpected and dismissed, so a
// fault cannot leave the test waiting in a dialog for ever.
class DialogDriver : public QObject
{
public:
    explicit DialogDriver(QWidget *mainWindow = nullptr)
        : m_mainWindow(mainWindow)
    {
    }

    // Queues the steps behind any still to come.
    void play(const QList<Step> &steps)
    {
        m_steps += steps;
        if (!m_polling) {
            m_polling = true;
            poll();
        }
    }

    QStringList seen;        // "title|text|buttons|Label5|Label1|Label2"
    QStringList sayingsSeen; // Label7 while each dialog was up
    QStringList lastKeyOn;   // for each step of keys, the caption of the button its last key went to
    QStringList unexpected;
    int remaining() const { return int(m_steps.size()); }

private:
    void poll() { QTimer::singleShot(0, this, &DialogDriver::answer); }

    QString field(const char *name) const
    {
        if (!m_mainWindow)
            return QStringLiteral("<gone>");
        const auto *label = m_mainWindow->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    void answer()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || m_handled.contains(dialog)) {
            poll();
            return;
        }
        m_handled.append(dialog);
        const QString title = dialog->windowTitle();
        if (m_steps.isEmpty()) {
            unexpected << title + QLatin1Char('|') + DialogProbe::text(dialog);
            poll();
            if (auto *modal = qobject_cast<QDialog *>(dialog))
                modal->reject();
            return;
        }
        seen << QStringList{title, DialogProbe::text(dialog), DialogProbe::buttonTexts(dialog).join(QLatin1Char(',')), field("Label5"),
                            field("Label1"), field("Label2")}
                    .join(QLatin1Char('|'));
        sayingsSeen << field("Label7");

        const Step step = m_steps.takeFirst();
        poll();
        if (step.before)
            step.before(dialog);
        if (!step.keys.isEmpty()) {
            pressKeys(dialog, step);
            return;
        }
        if (auto *edit = dialog->findChild<QLineEdit *>())
            QTest::keyClicks(edit, step.typed);
        if (step.instead) {
            step.instead(dialog);
            return;
        }
        if (QAbstractButton *button = DialogProbe::buttonWithText(dialog, step.button)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (auto *modal = qobject_cast<QDialog *>(dialog)) {
            unexpected << QStringLiteral("no button %1 in %2").arg(step.button, title);
            modal->reject();
        }
    }

    void pressKeys(QWidget *dialog, const Step &step)
    {
        const auto dismiss = [this](QWidget *dialog, const QString &why) {
            unexpected << why + dialog->windowTitle();
            if (auto *modal = qobject_cast<QDialog *>(dialog))
                modal->reject();
        };
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog)) {
            dismiss(dialog, QStringLiteral("not active: "));
            return;
        }
        if (!step.typed.isEmpty())
            QTest::keyClicks(keyTarget(dialog), step.typed);
        for (qsizetype i = 0; i < step.keys.size(); ++i) {
            if (i + 1 == step.keys.size()) {
                auto *button = qobject_cast<QAbstractButton *>(dialog->focusWidget());
                lastKeyOn << (button ? button->text() : QStringLiteral("<edit>"));
            }
            QTest::keyClick(keyTarget(dialog), step.keys[i]);
        }
        // Keys that leave the dialog open must not leave the test waiting in it.
        QTimer::singleShot(2000, this, [dialog = QPointer<QWidget>(dialog), dismiss] {
            if (dialog && dialog->isVisible())
                dismiss(dialog, QStringLiteral("still open: "));
        });
    }

    QPointer<QWidget> m_mainWindow;
    QList<Step> m_steps;
    QList<QPointer<QWidget>> m_handled;
    bool m_polling = false;
};

// Notes every dialog that is shown while it exists.
class DialogWatcher : public QObject
{
public:
    DialogWatcher() { qApp->installEventFilter(this); }
    ~DialogWatcher() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
                shown << dialog->windowTitle();
        }
        return false;
    }
};

Q_DECLARE_METATYPE(Step)
