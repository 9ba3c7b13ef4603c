// SPDX-License-Identifier: MIT
// Reading a dialog of the game the way a player sees it, for the tests that answer one.
#pragma once

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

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
