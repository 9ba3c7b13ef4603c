// SPDX-License-Identifier: MIT
#include "dialogdriver.h"
#include "generated/appinfo.h"
#include "platform/dialogs.h"
#include "seriestexts.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>

namespace {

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

// The step, noting first what the dialog shows.
Step noting(Seen &seen, const Step &step)
{
    return beforeAnswering(step, [&seen](QWidget *dialog) {
        seen.title = dialog->windowTitle();
        seen.modality = dialog->windowModality();
        seen.buttons = DialogProbe::buttonTexts(dialog);
        seen.width = dialog->width();
        seen.text = DialogProbe::text(dialog);
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            seen.icon = box->icon();
            seen.format = box->textFormat();
        }
        if (auto *edit = dialog->findChild<QLineEdit *>())
            seen.editText = edit->text();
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
    const int needed = QFontMetrics(titleFont).horizontalAdvance(seen.title) + 4 * 20;
    QVERIFY2(seen.width >= needed, qPrintable(QStringLiteral("%1 px wide, the caption needs %2").arg(seen.width).arg(needed)));
}

// A desktop's style as far as dialogs go: it gives the standard buttons of a button box (OK,
// Cancel, ...) their icons, as the styles under Linux desktops' themes do.
class IconsOnDialogButtons final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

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
    void buttonsCarryNoIcons_data();
    void buttonsCarryNoIcons();
};

void TestDialogs::messageBoxAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("expectedCaption");

    const QString title = SeriesTexts::winTitle;
    QTest::newRow("Да gives 6") << 68 << title << click(DialogButtons::yes) << 6 << title;
    QTest::newRow("Нет gives 7") << 68 << title << click(DialogButtons::no) << 7 << title;
    QTest::newRow("Enter presses Да") << 68 << title << press(Qt::Key_Return) << 6 << title;
    QTest::newRow("Esc gives No") << 68 << title << press(Qt::Key_Escape) << 7 << title;
    QTest::newRow("closing the Yes/No box gives No") << 68 << title << closeTheBox() << 7 << title;
    QTest::newRow("ОК box without a title shows the application title")
        << 0 << QString() << click(DialogButtons::ok) << 1 << AppInfo::title();
    QTest::newRow("Esc closes the ОК box") << 0 << title << press(Qt::Key_Escape) << 1 << title;
    const QString longTitle = SeriesTexts::lossTitle;
    QTest::newRow("a long caption over a short text") << 68 << longTitle << click(DialogButtons::yes) << 6 << longTitle;
}

void TestDialogs::messageBoxAnswers()
{
    QFETCH(int, style);
    QFETCH(QString, title);
    QFETCH(Step, step);
    QFETCH(int, expected);
    QFETCH(QString, expectedCaption);

    QtDialogs dialogs;
    Seen seen;
    DialogDriver player;
    player.play({noting(seen, step)});
    const QString text = SeriesTexts::summaryText(QStringLiteral("2"));
    const int result = title.isNull() ? dialogs.messageBox(text, style) : dialogs.messageBox(text, style, title);

    QCOMPARE(player.remaining(), 0);
    QCOMPARE(player.unexpected, QStringList());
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
        QCOMPARE(seen.buttons.first().at(0).unicode(), u'\u041e'); // Cyrillic О, not Latin O
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
    }
}

void TestDialogs::inputBoxAnswers_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ОК returns the typed text") << type("42") << "42";
    QTest::newRow("Enter returns the typed text") << press(Qt::Key_Return, "  7 ") << "  7 ";
    QTest::newRow("ОК on an empty field returns empty text") << type("") << "";
    QTest::newRow("Отмена returns empty text") << typeAndClick("42", DialogButtons::cancel) << "";
    QTest::newRow("Esc returns empty text") << press(Qt::Key_Escape, "42") << "";
    QTest::newRow("closing the box returns empty text") << closeTheBox("42") << "";
}

void TestDialogs::inputBoxAnswers()
{
    QFETCH(Step, step);
    QFETCH(QString, expected);

    QtDialogs dialogs;
    Seen seen;
    DialogDriver player;
    player.play({noting(seen, step)});
    const QString result = dialogs.inputBox(SeriesTexts::inputPrompt, SeriesTexts::inputTitle);

    QCOMPARE(player.remaining(), 0);
    QCOMPARE(player.unexpected, QStringList());
    QCOMPARE(result, expected);
    QCOMPARE(seen.title, SeriesTexts::inputTitle);
    QCOMPARE(seen.text, SeriesTexts::inputPrompt);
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
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    } else if (otherWindow == QLatin1String("minimised")) {
        window.showMinimized();
    }

    bool minimised = false;
    bool minimisedLater = true;
    bool visibleLater = false;
    const auto minimiseThenLookAgain = [&](QWidget *box) {
        // What a window manager's "minimise" comes to.
        box->setWindowState(box->windowState() | Qt::WindowMinimized);
        if (otherWindow == QLatin1String("minimised"))
            window.setWindowState(window.windowState() | Qt::WindowMinimized);
        minimised = box->isMinimized();
        QTimer::singleShot(600, box, [&, box] {
            minimisedLater = box->isMinimized();
            visibleLater = box->isVisible();
            QTest::keyClick(box, Qt::Key_Escape);
        });
    };
    DialogDriver player;
    player.play({answerBy(minimiseThenLookAgain)});
    if (inputBox)
        QCOMPARE(QtDialogs().inputBox(SeriesTexts::inputPrompt, SeriesTexts::inputTitle), QString());
    else
        QCOMPARE(QtDialogs().messageBox(QStringLiteral("?"), MsgBox::YesNoInformation), int(MsgBox::No));

    QCOMPARE(player.remaining(), 0);
    QVERIFY(minimised);
    QVERIFY(visibleLater);
    QCOMPARE(!minimisedLater, comesBack);
}

void TestDialogs::buttonsCarryNoIcons_data()
{
    QTest::addColumn<int>("style"); // -1: the input box
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("message box with Да and Нет") << 68 << QStringList{QStringLiteral("Да"), QStringLiteral("Нет")};
    QTest::newRow("message box with ОК") << 0 << QStringList{QStringLiteral("ОК")};
    QTest::newRow("input box") << -1 << QStringList{QStringLiteral("ОК"), QStringLiteral("Отмена")};
}

void TestDialogs::buttonsCarryNoIcons()
{
    QFETCH(int, style);
    QFETCH(QStringList, buttons);

    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new IconsOnDialogButtons(QStyleFactory::create(styleName)));
    QStringList seen;
    QStringList withIcons;
    const auto lookAtButtons = [&](QWidget *dialog) {
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (!button->isVisible())
                continue;
            seen << button->text();
            if (!button->icon().isNull())
                withIcons << button->text();
        }
    };
    DialogDriver player;
    player.play({beforeAnswering(press(Qt::Key_Escape), lookAtButtons)});
    if (style < 0)
        QtDialogs().inputBox(SeriesTexts::inputPrompt, SeriesTexts::inputTitle);
    else
        QtDialogs().messageBox(SeriesTexts::summaryText(QStringLiteral("2")), style);
    QApplication::setStyle(styleName);

    QCOMPARE(player.remaining(), 0);
    QCOMPARE(player.unexpected, QStringList());
    seen.sort();
    buttons.sort();
    QCOMPARE(seen, buttons);
    QCOMPARE(withIcons, QStringList());
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
