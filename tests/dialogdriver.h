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

// The captions of the dialog's buttons.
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

// What the player does in one dialog: type into its edit field (if any), then press a button by
// its caption, or instead do something else with it.
struct Step
{
    QString typed;
    QString button;
    std::function<void(QWidget *dialog)> instead;
};

inline Step click(const QString &button) { return {QString(), button, {}}; }
inline Step type(const QString &typed) { return {typed, DialogButtons::ok, {}}; }

// Answers the modal dialogs of a run as a player would, one step per dialog, from zero-delay
// timers, and notes what each dialog showed together with what the main window's fields showed
// meanwhile. A dialog that comes when no step is left is noted as unexpected and dismissed, so a
// fault cannot leave the test waiting in a dialog for ever.
class DialogDriver : public QObject
{
public:
    explicit DialogDriver(QWidget *mainWindow)
        : m_mainWindow(mainWindow)
    {
    }

    void play(const QList<Step> &steps)
    {
        m_steps = steps;
        poll();
    }

    QStringList seen;        // "title|text|buttons|Label5|Label1|Label2"
    QStringList sayingsSeen; // Label7 while each dialog was up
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
        if (step.instead) {
            step.instead(dialog);
            return;
        }
        if (auto *edit = dialog->findChild<QLineEdit *>())
            QTest::keyClicks(edit, step.typed);
        if (QAbstractButton *button = DialogProbe::buttonWithText(dialog, step.button)) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (auto *modal = qobject_cast<QDialog *>(dialog)) {
            unexpected << QStringLiteral("no button %1 in %2").arg(step.button, title);
            modal->reject();
        }
    }

    QPointer<QWidget> m_mainWindow;
    QList<Step> m_steps;
    QList<QPointer<QWidget>> m_handled;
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
