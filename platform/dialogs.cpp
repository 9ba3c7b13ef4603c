// SPDX-License-Identifier: MIT
#include "dialogs.h"

#include "appinfo.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

constexpr int buttonsMask = 0x0f;
constexpr int iconMask = 0x70;

void prepare(QDialog &dialog, const QString &title)
{
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
}

} // namespace

int QtDialogs::messageBox(const QString &text, int style, const std::optional<QString> &title)
{
    QMessageBox box(QApplication::activeWindow());
    prepare(box, title.value_or(AppInfo::title()));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon((style & iconMask) == MsgBox::Information ? QMessageBox::Information : QMessageBox::NoIcon);

    if ((style & buttonsMask) == MsgBox::YesNo) {
        QPushButton *yes = box.addButton(DialogButtons::yes, QMessageBox::YesRole);
        QPushButton *no = box.addButton(DialogButtons::no, QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? MsgBox::Yes : MsgBox::No;
    }

    QPushButton *ok = box.addButton(DialogButtons::ok, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
    return MsgBox::Ok;
}

QString QtDialogs::inputBox(const QString &prompt, const QString &title)
{
    QInputDialog box(QApplication::activeWindow());
    prepare(box, title);
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(prompt);
    box.setTextValue(QString());
    box.setOkButtonText(DialogButtons::ok);
    box.setCancelButtonText(DialogButtons::cancel);
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}
