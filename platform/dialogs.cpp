// SPDX-License-Identifier: MIT
#include "platform/dialogs.h"

#include "generated/appinfo.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int buttonsMask = 0x0f;
constexpr int iconMask = 0x70;

// While a box is open every other window of the game is blocked. A window manager can still
// minimise the box (through its window menu, or together with the window it belongs to), and a
// box has no task-bar entry of its own: left minimised while another window of the game is on the
// screen, it would leave the game frozen with no way to answer it. Such a box comes back. The
// check waits a moment, so that windows the window manager minimises together with the box count
// as minimised; when nothing of the game is left on the screen the box stays down and comes back
// with its window.
class ComesBackWhenStranded final : public QObject
{
public:
    explicit ComesBackWhenStranded(QDialog &box)
        : QObject(&box)
        , m_box(box)
    {
        box.installEventFilter(this);
        m_check.setSingleShot(true);
        m_check.setInterval(250);
        connect(&m_check, &QTimer::timeout, this, &ComesBackWhenStranded::restoreIfStranded);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_box && event->type() == QEvent::WindowStateChange && m_box.isMinimized())
            m_check.start();
        return false;
    }

private:
    void restoreIfStranded()
    {
        if (!m_box.isVisible() || !m_box.isMinimized())
            return;
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool otherWindowShown = std::any_of(windows.cbegin(), windows.cend(), [this](const QWidget *window) {
            return window != &m_box && window->isVisible() && !window->isMinimized();
        });
        if (!otherWindowShown)
            return;
        m_box.setWindowState(m_box.windowState() & ~Qt::WindowMinimized);
        m_box.raise();
        m_box.activateWindow();
    }

    QDialog &m_box;
    QTimer m_check;
};

void prepare(QDialog &dialog, const QString &title)
{
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    new ComesBackWhenStranded(dialog);
}

// A window manager shortens a caption that does not fit its title bar ("До в…чи…"), and a box
// sized for a short text is narrow: this is the width at which the caption fits beside the title
// bar's icon and buttons, measured in a bold font a little larger than the dialog's (title-bar
// fonts usually are).
int widthForCaption(const QDialog &dialog)
{
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    constexpr int iconAndButtons = 4 * 24 + 32;
    return QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + iconAndButtons;
}

} // namespace

int QtDialogs::messageBox(const QString &text, int style, const std::optional<QString> &title)
{
    QMessageBox box(QApplication::activeWindow());
    prepare(box, title.value_or(AppInfo::title()));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon((style & iconMask) == MsgBox::Information ? QMessageBox::Information : QMessageBox::NoIcon);
    // QMessageBox sizes itself to its text; a spacer across its grid holds the width up.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        grid->addItem(new QSpacerItem(widthForCaption(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }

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
    // The dialog lays itself out on first need and then holds its size to the layout's: a spacer
    // in the layout holds the width up.
    box.sizeHint();
    if (QLayout *layout = box.layout())
        layout->addItem(new QSpacerItem(widthForCaption(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    if (box.exec() != QDialog::Accepted)
        return QString();
    return box.textValue();
}
