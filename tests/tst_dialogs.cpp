// SPDX-License-Identifier: MIT
#include "dialogdriver.h"
#include "generated/appinfo.h"
#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// What the test does to the dialog once it is up.
enum class Action { ClickFirst, ClickSecond, PressEscape, PressEnter, CloseWindow };

// Snapshot of the dialog taken just before it is answered, since the call under test returns only
// after the dialog has closed. The icon, modality and format defaults differ from what the tests
// expect of a Yes/No box, so a field that was never filled shows up as a mismatch.
struct Seen
{
    QString title;
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    QString editText;
    int width = 0;
    Qt::TextFormat format = Qt::AutoText;
};

// Answers the next modal dialog from the event loop, as a player would.
void answerNextDialog(Action action, Seen &seen, const QString &typed = QString())
{
    // Must be queued before the blocking dialog call: the zero timer fires only once the dialog's
    // own event loop runs. The action and typed text are copied because the parameters are gone by
    // then, while seen is held by reference and has to outlive the dialog.
    QTimer::singleShot(0, [=, &seen] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        seen.title = dialog->windowTitle();
        seen.modality = dialog->windowModality();
        seen.buttons = DialogProbe::buttonTexts(dialog);
        seen.width = dialog->width();
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            seen.text = box->text();
            seen.icon = box->icon();
            seen.format = box->textFormat();
        }
        // The field is read before typing, so editText holds what the dialog opened with. A dialog
        // without a line edit ignores the typed text.
        if (auto *edit = dialog->findChild<QLineEdit *>()) {
            seen.editText = edit->text();
            QTest::keyClicks(edit, typed);
        }
        if (auto *input = qobject_cast<QInputDialog *>(dialog))
            seen.text = input->labelText();
        switch (action) {
        case Action::ClickFirst:
        case Action::ClickSecond: {
            const int index = action == Action::ClickFirst ? 0 : 1;
            // The button is looked up by the text recorded above, so the order of buttonTexts
            // decides which is first or second. With too few buttons, value() yields an empty
            // string instead of asserting.
            QAbstractButton *button = DialogProbe::buttonWithText(dialog, seen.buttons.value(index));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        case Action::PressEscape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Action::PressEnter:
            // Return goes to the widget holding the focus, as a real key press would, and to the
            // dialog itself if nothing has the focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Return);
            break;
        case Action::CloseWindow:
            dialog->close();
            break;
        }
    });
}

// Wide enough that a window manager can show the whole caption in the title bar: the caption in
// a bold font a fifth larger than the dialog's (title bars use larger fonts), with room for the
// title bar's icon and three buttons.
void verifyCaptionFits(const Seen &seen)
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    // The icon and three buttons are allowed 20 pixels each, 80 in all: a caption 150 pixels wide
    // in the enlarged font needs a dialog of at least 230.
    const int needed = QFontMetrics(titleFont).horizontalAdvance(seen.title) + 4 * 20;
    QVERIFY2(seen.width >= needed, qPrintable(QStringLiteral("%1 px wide, the caption needs %2").arg(seen.width).arg(needed)));
}

} // namespace

// Each test runs once per row of its _data function. A test first schedules the reply, then makes
// the blocking call on QtDialogs, and checks the result and the recorded state only after that
// call returns.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void inputBoxAnswers_data();
    void inputBoxAnswers();
    void aMinimisedBoxComesBackWhileAWindowIsOnScreen_data();
    void aMinimisedBoxComesBackWhileAWindowIsOnScreen();
};

// Style 68 is expected to give the Да/Нет box with the information icon, style 0 a lone ОК without
// an icon. Actions travel as int and are cast back in the test, so the enum needs no metatype
// declaration.
void TestDialogs::messageBoxAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("expectedCaption");

    const QString title = QStringLiteral("Запрос к игроку:");
    QTest::newRow("Да gives 6") << 68 << title << int(Action::ClickFirst) << 6 << title;
    QTest::newRow("Нет gives 7") << 68 << title << int(Action::ClickSecond) << 7 << title;
    QTest::newRow("Enter presses Да") << 68 << title << int(Action::PressEnter) << 6 << title;
    QTest::newRow("Esc gives No") << 68 << title << int(Action::PressEscape) << 7 << title;
    QTest::newRow("closing the Yes/No box gives No") << 68 << title << int(Action::CloseWindow) << 7 << title;
    QTest::newRow("ОК box without a title shows the application title")
        << 0 << QString() << int(Action::ClickFirst) << 1 << AppInfo::title();
    // With a single button, Esc has to give the same 1 as pressing it; in the Yes/No box it gives
    // 7, the answer of the second button.
    QTest::newRow("Esc closes the ОК box") << 0 << title << int(Action::PressEscape) << 1 << title;
    const QString longTitle = QStringLiteral("В следующий раз получится...");
    QTest::newRow("a long caption over a short text") << 68 << longTitle << int(Action::ClickFirst) << 6 << longTitle;
}

void TestDialogs::messageBoxAnswers()
{
    QFETCH(int, style);
    QFETCH(QString, title);
    QFETCH(int, action);
    QFETCH(int, expected);
    QFETCH(QString, expectedCaption);

    QtDialogs dialogs;
    Seen seen;
    answerNextDialog(Action(action), seen);
    const QString text = QStringLiteral("Вы угадали число 2 раз(а)");
    // Only a null title selects the call without a title; an empty but non-null one would be
    // passed on as a caption.
    const int result = title.isNull() ? dialogs.messageBox(text, style) : dialogs.messageBox(text, style, title);

    QCOMPARE(result, expected);
    QCOMPARE(seen.title, expectedCaption);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.format, Qt::PlainText); // a saying is shown as written, never as markup
    verifyCaptionFits(seen);
    if (style == 68) {
        QCOMPARE(seen.buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
        QCOMPARE(seen.icon, QMessageBox::Information);
    } else {
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("ОК")});
        // The two letters look the same on screen, so a literal mistyped in Latin could hide in
        // the comparison above; the code point settles it.
        QCOMPARE(seen.buttons.first().at(0).unicode(), u'\u041e'); // Cyrillic О, not Latin O
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
    }
}

// Accepting an empty field and cancelling both give empty text, so the result alone can't tell
// them apart. Typed text comes back untrimmed: the spaces in "  7 " are kept.
void TestDialogs::inputBoxAnswers_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ОК returns the typed text") << int(Action::ClickFirst) << "42" << "42";
    QTest::newRow("Enter returns the typed text") << int(Action::PressEnter) << "  7 " << "  7 ";
    QTest::newRow("ОК on an empty field returns empty text") << int(Action::ClickFirst) << "" << "";
    QTest::newRow("Отмена returns empty text") << int(Action::ClickSecond) << "42" << "";
    QTest::newRow("Esc returns empty text") << int(Action::PressEscape) << "42" << "";
    QTest::newRow("closing the box returns empty text") << int(Action::CloseWindow) << "42" << "";
}

void TestDialogs::inputBoxAnswers()
{
    QFETCH(int, action);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    QtDialogs dialogs;
    Seen seen;
    answerNextDialog(Action(action), seen, typed);
    const QString result = dialogs.inputBox(QStringLiteral("Введите число от 1 до 100:"), QStringLiteral("Игра 'Брамбуля'"));

    QCOMPARE(result, expected);
    QCOMPARE(seen.title, QStringLiteral("Игра 'Брамбуля'"));
    QCOMPARE(seen.text, QStringLiteral("Введите число от 1 до 100:"));
    QCOMPARE(seen.editText, QString());
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("ОК"), QStringLiteral("Отмена")}));
    verifyCaptionFits(seen);
}

void TestDialogs::aMinimisedBoxComesBackWhileAWindowIsOnScreen_data()
{
    QTest::addColumn<bool>("inputBox");
    QTest::addColumn<QString>("otherWindow");
    QTest::addColumn<bool>("comesBack");
    // The box blocks the window that is on the screen, and has no task-bar entry to be found by.
    QTest::newRow("message box, a window on the screen") << false << "shown" << true;
    QTest::newRow("input box, a window on the screen") << true << "shown" << true;
    // Minimised together with everything else: it comes back with its window.
    QTest::newRow("message box, the other window minimised too") << false << "minimised" << false;
    QTest::newRow("input box, no other window") << true << "none" << false;
}

void TestDialogs::aMinimisedBoxComesBackWhileAWindowIsOnScreen()
{
    QFETCH(bool, inputBox);
    QFETCH(QString, otherWindow);
    QFETCH(bool, comesBack);

    QWidget window;
    window.resize(200, 100);
    if (otherWindow == QLatin1String("shown")) {
        window.show();
        // The window has to be really on screen before the box opens, as that is the condition
        // this row tests.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    } else if (otherWindow == QLatin1String("minimised")) {
        window.showMinimized();
    }

    // The starting values make the test fail if the timers never run: minimised and visibleLater
    // must both be turned true by them.
    bool minimised = false;
    bool minimisedLater = true;
    bool visibleLater = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        // What a window manager's "minimise" comes to.
        box->setWindowState(box->windowState() | Qt::WindowMinimized);
        if (otherWindow == QLatin1String("minimised"))
            window.setWindowState(window.windowState() | Qt::WindowMinimized);
        // Read at once, before the event loop can bring the box back, to prove that it was
        // minimised in the first place.
        minimised = box->isMinimized();
        // Leaves 600 ms for the box to be restored. The box is the timer's context, so the
        // callback is dropped if the box is destroyed earlier; its pointer is copied because the
        // outer lambda has ended by then.
        QTimer::singleShot(600, box, [&, box] {
            minimisedLater = box->isMinimized();
            visibleLater = box->isVisible();
            // Ends the blocking call below, which then returns empty text or No.
            QTest::keyClick(box, Qt::Key_Escape);
        });
    });
    if (inputBox)
        QCOMPARE(QtDialogs().inputBox(QStringLiteral("Введите число от 1 до 100:"), QStringLiteral("Игра 'Брамбуля'")), QString());
    else
        QCOMPARE(QtDialogs().messageBox(QStringLiteral("?"), MsgBox::YesNoInformation), int(MsgBox::No));

    QVERIFY(minimised);
    QVERIFY(visibleLater);
    // A box that stays minimised must still count as visible, so the check above holds in every
    // row and only this one depends on comesBack.
    QCOMPARE(!minimisedLater, comesBack);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
