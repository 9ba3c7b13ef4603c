// SPDX-License-Identifier: MIT
#include "infotexts.h"
#include "textfit.h"
#include "windowfixture.h"
#include "generated/appinfo.h"
#include "platform/fonts.h"
#include "platform/labeltext.h"
#include "platform/runtime.h"
#include "windows/form2.h"
#include "windows/form5.h"
#include "windows/form6.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTextLayout>

#include <memory>

namespace {

// Opens the about, rules and history windows and compares their texts, lines, tooltips, focus,
// flags, places, colours and ways of closing with the design. The enum names a window in the data
// rows, so one test body serves several; show() and loaded() turn it into Form2, Form5 or Form6.
// Texts come as pieces with runs of blanks between them, and the helpers match the lines a label
// shows back to those pieces, whether blanks or line breaks part them. Dialogs and random numbers
// end in the fixture's fakes, whose records show what a click or key set off.
enum class Window { About, Rules, History };

// Splits a caption into the pieces that its long runs of blanks stand between.
QStringList piecesOf(const QString &caption)
{
    // Shorter runs stay inside a piece: the four blanks before "Автор." in the rules do not split
    // it, since five are needed. An empty part, as a run at the end of the caption would leave, is
    // dropped.
    return caption.split(QRegularExpression(QStringLiteral(" {5,}")), Qt::SkipEmptyParts);
}

// Matches the shown lines to the pieces: each piece begins a line and runs over whole lines, empty
// lines between pieces aside. Returns how many lines each piece takes, or an empty list with a
// message when the lines do not hold the pieces so.
QList<int> linesPerPiece(const QStringList &lines, const QStringList &pieces, QString *mismatch)
{
    QList<int> counts;
    // Index of the first line not yet used. It runs on from piece to piece, so a line cannot count
    // for two of them.
    qsizetype next = 0;
    for (const QString &piece : pieces) {
        // Empty lines are skipped only in front of a piece. One after the last piece stays and is
        // reported as left over.
        while (next < lines.size() && lines[next].isEmpty())
            ++next;
        QString gathered;
        int taken = 0;
        // Lines are added until they are as long as the piece. For "ab cd" shown as "ab" and "cd",
        // the first gives 2 of 5 characters, the second reaches 5, and the piece takes 2 lines. A
        // line that also holds the start of the next piece makes the text too long, and the
        // comparison below fails.
        while (next < lines.size() && gathered.size() < piece.simplified().size()) {
            // simplified() drops the blank in front of the first line and shrinks inner runs to
            // one blank. The piece is treated the same way, so only the words and their order
            // count.
            gathered = (gathered + QLatin1Char(' ') + lines[next++]).simplified();
            ++taken;
        }
        if (gathered != piece.simplified()) {
            *mismatch = QStringLiteral("piece \"%1\" is shown as \"%2\"").arg(piece, gathered);
            // An empty list is the sign of failure, which the callers test for before they use the
            // counts.
            return {};
        }
        counts.append(taken);
    }
    if (next != lines.size()) {
        *mismatch = QStringLiteral("lines left over: %1").arg(lines.mid(next).join(QLatin1Char('|')));
        return {};
    }
    return counts;
}

// What a label given the pieces as its caption shows at its font and width: the caption where its
// runs of blanks give the lines, the pieces on lines of their own where they do not.
QString shownFor(const QLabel *label, const QList<LabelText::Piece> &pieces)
{
    // Computed from the label's own font and width, so the expected text follows the font that is
    // really in use on the machine.
    return LabelText::shown(pieces, label->font(), label->width());
}

// Pieces of a caption known word for word, by their index.
using PiecesByIndex = QMap<int, QString>;

// Gives the image a fixed format with opaque pixels, so that pixel() can be compared with qRgb()
// values and two images do not differ by their format alone.
QImage withoutAlpha(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Makes the types known to Qt's meta-type system, through which the test data columns carry their
// values.
Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(LabelText::Piece)

class TestInfoWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aboutShowsTitleVersionAndDate();
    void aboutDescriptionHasItsPiecesAndFourLines();
    void aboutShowingAgainKeepsTheWindowAndDoesNotLoadAgain();
    void aboutReloadRunsLoadAgain();
    void versionClickShowsTheGreetingOnce();
    void clicksElsewhereShowNoDialog_data();
    void clicksElsewhereShowNoDialog();
    void pressOnVersionReleasedOutsideShowsNoDialog();

    void textHasItsLengthAndLines_data();
    void textHasItsLengthAndLines();

    void keys_data();
    void keys();
    void buttonsClose_data();
    void buttonsClose();
    void historyButtonClosesOnlyTheHistoryWindow();

    void tooltips_data();
    void tooltips();
    void onlyTheButtonTakesTheFocus_data();
    void onlyTheButtonTakesTheFocus();
    void windowFlags_data();
    void windowFlags();
    void icons();
    void windowsOpenAtTheirPlaces();
    void historyOpensCentredEvenAfterItWasMoved();
    void rulesControlsStayInPlaceWhenResized();
    void rulesReloadComesBackAtItsDesignPlace();
    void noTextIsCut_data();
    void noTextIsCut();
    void labelsUseTheWindowFont_data();
    void labelsUseTheWindowFont();
    void blanksGiveWayToLineBreaksWhereTheyFail_data();
    void blanksGiveWayToLineBreaksWhereTheyFail();

    void aboutLooksAsDesigned();
    void rulesPanelShowsTheBulbAtItsTopLeft();
    void historyButtonIsLightBlue();

private:
    Form *show(Window window);
    Form *loaded(Window window) const;

    // Must stay above the references below: members are initialised in the order of their
    // declaration, and these bind to parts of the fixture.
    WindowFixture fixture;
    EventLog &log = fixture.log;
    ScriptedRandom &random = fixture.random;
    // Refers to the pointer and not to the Runtime behind it, so it follows whatever Runtime the
    // fixture holds at the moment.
    std::unique_ptr<Runtime> &runtime = fixture.runtime;
};

// Called before each test function and each data row, so a row starts from a newly started fixture
// and not from the windows of the row before.
void TestInfoWindows::init()
{
    fixture.start();
}

void TestInfoWindows::cleanup()
{
    fixture.stop();
}

// Opens the window if it is not loaded, and otherwise gives back the one that is there. A new
// value of the enum needs a case here and in loaded().
Form *TestInfoWindows::show(Window window)
{
    switch (window) {
    case Window::About:
        return runtime->show<Form2>();
    case Window::Rules:
        return runtime->show<Form5>();
    case Window::History:
        return runtime->show<Form6>();
    }
    // Reached only by a value outside the enum, as each of the three cases returns.
    return nullptr;
}

// Only looks and loads nothing. The result is null once the window has been unloaded, which is how
// the closing tests recognise it.
Form *TestInfoWindows::loaded(Window window) const
{
    switch (window) {
    case Window::About:
        return runtime->loaded<Form2>();
    case Window::Rules:
        return runtime->loaded<Form5>();
    case Window::History:
        return runtime->loaded<Form6>();
    }
    return nullptr;
}

void TestInfoWindows::aboutShowsTitleVersionAndDate()
{
    Form2 *about = runtime->show<Form2>();
    QCOMPARE(about->windowTitle(), AppInfo::title());
    QCOMPARE(control<QLabel>(about, "lblTitle")->text(), QStringLiteral("Игра \"Брамбуля\""));
    // Written out and not taken from AppInfo, so a new version number must be entered here and in
    // the two later tests that expect this text.
    QCOMPARE(control<QLabel>(about, "lblVersion")->text(), QStringLiteral("Версия 4.3.0"));
    QCOMPARE(control<QLabel>(about, "Label1")->text(), QStringLiteral("24.04.2002"));
    QCOMPARE(control<QLabel>(about, "Label2")->text(), QString::fromUtf8(AppInfo::email));
}

void TestInfoWindows::aboutDescriptionHasItsPiecesAndFourLines()
{
    const QString author = AppInfo::author();
    const QString email = QString::fromUtf8(AppInfo::email);
    const QString tool = QStringLiteral("Сделано на C++ и Qt 6");
    // The blanks are part of the caption: runs of 9 and 14, and two before the last sentence. At
    // the design width word wrap ends a line at each of these places, which gives the four lines
    // expected below.
    const QString caption = QStringLiteral("Автор программы:  ") + author + QString(9, QLatin1Char(' ')) + QStringLiteral("Пишите на: ")
        + email + QString(14, QLatin1Char(' ')) + tool + QStringLiteral("  Распространяется бесплатно !!!");
    QCOMPARE(LabelText::caption(InfoTexts::description()), caption);

    Form2 *about = runtime->show<Form2>();
    const QLabel *description = control<QLabel>(about, "lblDescription");
    // At its design width the runs of blanks give the lines: the label shows the caption itself.
    QCOMPARE(description->text(), caption);
    QCOMPARE(description->text(), shownFor(description, InfoTexts::description()));
    // The two blanks after "Автор программы:" stand inside a line and therefore stay in the shown
    // text.
    const QStringList expected{QStringLiteral("Автор программы:  ") + author, QStringLiteral("Пишите на: ") + email, tool,
                               QStringLiteral("Распространяется бесплатно !!!")};
    QCOMPARE(shownLines(description), expected);
}

void TestInfoWindows::aboutShowingAgainKeepsTheWindowAndDoesNotLoadAgain()
{
    Form2 *about = runtime->show<Form2>();
    // A marker that loading would overwrite with the version, as aboutReloadRunsLoadAgain() shows.
    // If it survives the second show(), the form was not loaded again.
    control<QLabel>(about, "lblVersion")->setText(QStringLiteral("changed"));
    QCOMPARE(runtime->show<Form2>(), about);
    QCOMPARE(control<QLabel>(about, "lblVersion")->text(), QStringLiteral("changed"));
    // Counts the windows too, so that a second copy beside the first would be noticed.
    QCOMPARE(QApplication::topLevelWidgets().count(about), 1);
}

void TestInfoWindows::aboutReloadRunsLoadAgain()
{
    Form2 *about = runtime->show<Form2>();
    control<QLabel>(about, "lblVersion")->setText(QStringLiteral("changed"));
    control<QLabel>(about, "lblTitle")->setText(QStringLiteral("changed"));
    about->setWindowTitle(QStringLiteral("changed"));
    // The form is unloaded by this click and its object is due for deletion, so the old pointer is
    // not used from here on.
    QTest::mouseClick(control<QPushButton>(about, "cmdOK"), Qt::LeftButton);
    QVERIFY(!runtime->loaded<Form2>());

    Form2 *again = runtime->show<Form2>();
    QVERIFY(again->isVisible());
    // The markers set above must be gone, from both labels and from the title bar, which shows
    // that loading fills in all three.
    QCOMPARE(control<QLabel>(again, "lblVersion")->text(), QStringLiteral("Версия 4.3.0"));
    QCOMPARE(control<QLabel>(again, "lblTitle")->text(), AppInfo::title());
    QCOMPARE(again->windowTitle(), AppInfo::title());
}

void TestInfoWindows::versionClickShowsTheGreetingOnce()
{
    Form2 *about = runtime->show<Form2>();
    QTest::mouseClick(control<QLabel>(about, "lblVersion"), Qt::LeftButton);

    // Comparing the whole log also proves that there was a single dialog, with 0 for its buttons
    // and icon value and the given title.
    QCOMPARE(log.entries, QStringList{QStringLiteral("box(%1|0|Секретная кнопка:)").arg(InfoTexts::greeting)});
    // Three sentences ending in "!!!", the postscript after three blanks.
    static const QRegularExpression shape(QStringLiteral("^box\\(([^!]+!!! [^!]+!!!   [^!]+!!!)\\|0\\|"));
    const QRegularExpressionMatch shown = shape.match(log.entries.value(0));
    QVERIFY2(shown.hasMatch(), qPrintable(log.entries.value(0)));
    // The capture takes in the whole message between the bracket and the first bar, so the pattern
    // above describes the full greeting and not just a part of it.
    QCOMPARE(shown.captured(1), InfoTexts::greeting);
    // The greeting leaves the window as it was: same object, still visible, same version text.
    QCOMPARE(runtime->loaded<Form2>(), about);
    QVERIFY(about->isVisible());
    QCOMPARE(control<QLabel>(about, "lblVersion")->text(), QStringLiteral("Версия 4.3.0"));
}

void TestInfoWindows::clicksElsewhereShowNoDialog_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("title label") << "lblTitle";
    QTest::newRow("date label") << "Label1";
    QTest::newRow("description label") << "lblDescription";
    QTest::newRow("e-mail label") << "Label2";
    QTest::newRow("the line") << "Line1";
    // This name is the object name of the form itself, which the test body tells apart from the
    // names of its controls.
    QTest::newRow("the window's background") << "Form2";
}

void TestInfoWindows::clicksElsewhereShowNoDialog()
{
    QFETCH(QString, control);
    Form2 *about = runtime->show<Form2>();
    // findChild() searches below the form and never returns the form itself, hence the separate
    // branch.
    QWidget *target = control == about->objectName() ? about : about->findChild<QWidget *>(control);
    QVERIFY(target);
    // A default QPoint makes QTest click the middle of the widget. For the window itself (2, 2) is
    // used, a corner outside the controls, where aboutLooksAsDesigned() finds the bare window
    // colour.
    QTest::mouseClick(target, Qt::LeftButton, {}, target == about ? QPoint(2, 2) : QPoint());
    // Qt delivers the second press of a double click as an event type of its own, so a handler
    // could react to it alone.
    QTest::mouseDClick(target, Qt::LeftButton, {}, target == about ? QPoint(2, 2) : QPoint());
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(runtime->loaded<Form2>(), about);
}

void TestInfoWindows::pressOnVersionReleasedOutsideShowsNoDialog()
{
    Form2 *about = runtime->show<Form2>();
    QTest::mousePress(control<QLabel>(about, "lblVersion"), Qt::LeftButton, {}, QPoint(5, 5));
    // y = -20 lies above the label. The label still receives the release, because it got the
    // press, and so has to look at the position before it counts this as a click.
    QTest::mouseRelease(control<QLabel>(about, "lblVersion"), Qt::LeftButton, {}, QPoint(5, -20));
    QCOMPARE(log.entries, QStringList());
}

void TestInfoWindows::textHasItsLengthAndLines_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QList<LabelText::Piece>>("caption");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("pieceCount");
    QTest::addColumn<PiecesByIndex>("pieces");
    QTest::addColumn<QStringList>("firstPieceHas"); // what the first piece begins with, then holds
    QTest::addColumn<QList<int>>("lineCounts");     // lines per piece, where they are known
    QTest::addColumn<bool>("firstPieceWraps");
    QTest::addColumn<bool>("emptyLinesAllowed");

    // The lengths include the runs of blanks, so one blank lost or added is noticed. The empty
    // list of line counts leaves the lines per piece open, and empty lines between the pieces are
    // allowed.
    QTest::newRow("rules") << Window::Rules << InfoTexts::rules() << 503 << 3
                           << PiecesByIndex{{1, QStringLiteral("P.S. Приколы выбираются произвольно.    Автор.")},
                                                 {2, QStringLiteral("P.S. Секретная кнопка => Номер версии :))")}}
                           << QStringList{QStringLiteral("Компьютер загадывает число"), QStringLiteral("т.д.  Когда")}
                           << QList<int>() << true << true;
    // The sixth piece, two changes in one, wraps onto a second line.
    QList<int> historyLines(18, 1);
    // Index 5 is the sixth piece. With 17 pieces on one line and this one on two, the history
    // shows 19 lines.
    historyLines[5] = 2;
    QTest::newRow("history") << Window::History << InfoTexts::history() << 1392 << 18
                             << PiecesByIndex{{4, QStringLiteral("Версия 3.х.х  (хх.12.2001)")}} << QStringList()
                             << historyLines << false << false;
}

void TestInfoWindows::textHasItsLengthAndLines()
{
    QFETCH(Window, window);
    QFETCH(QList<LabelText::Piece>, caption);
    QFETCH(int, length);
    QFETCH(int, pieceCount);
    QFETCH(PiecesByIndex, pieces);
    QFETCH(QStringList, firstPieceHas);
    QFETCH(QList<int>, lineCounts);
    QFETCH(bool, firstPieceWraps);
    QFETCH(bool, emptyLinesAllowed);

    const QString text = LabelText::caption(caption);
    QCOMPARE(text.size(), length);
    QVERIFY(!text.contains(QLatin1Char('x'))); // Cyrillic х throughout
    const QStringList shownPieces = piecesOf(text);
    QCOMPARE(shownPieces.size(), pieceCount);
    // The keys count from 0: key 1 in the rules is the second piece.
    for (auto piece = pieces.cbegin(); piece != pieces.cend(); ++piece)
        QCOMPARE(shownPieces[piece.key()], piece.value());
    // The first part must open the piece, the others may stand anywhere in it. The history row
    // gives no parts and skips this.
    if (!firstPieceHas.isEmpty()) {
        QVERIFY(shownPieces[0].startsWith(firstPieceHas.first()));
        for (const QString &part : firstPieceHas)
            QVERIFY2(shownPieces[0].contains(part), qPrintable(part));
    }

    // The label shows that caption, or where its runs of blanks do not give the lines, its pieces
    // on lines of their own.
    const QLabel *label = control<QLabel>(show(window), "Label1");
    QCOMPARE(label->text(), shownFor(label, caption));
    const QStringList lines = shownLines(label);
    QString mismatch;
    // The pieces come from the caption and not from the label's text, where line breaks may have
    // taken the place of the blanks that piecesOf() splits at.
    const QList<int> counts = linesPerPiece(lines, shownPieces, &mismatch);
    QVERIFY2(!counts.isEmpty(), qPrintable(mismatch + QStringLiteral(" in ") + lines.join(QLatin1Char('|'))));
    // Checks both ways: the first piece of the rules must take more than one line, that of the
    // history exactly one.
    QVERIFY2((counts[0] > 1) == firstPieceWraps, "the first paragraph is wrapped to the label's width where it is long");
    if (!lineCounts.isEmpty())
        QCOMPARE(counts, lineCounts);
    // In the history an empty line would mean that a run of blanks was long enough to fill a line
    // by itself.
    if (!emptyLinesAllowed)
        QVERIFY(!lines.contains(QString()));
}

// Qt has two codes for Enter, Key_Return on the main block and Key_Enter on the keypad, so both
// get a row for the windows that close on it.
void TestInfoWindows::keys_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter closes the about window") << Window::About << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter closes the about window") << Window::About << int(Qt::Key_Enter) << true;
    QTest::newRow("Esc closes the about window") << Window::About << int(Qt::Key_Escape) << true;
    QTest::newRow("a letter leaves the about window open") << Window::About << int(Qt::Key_A) << false;
    QTest::newRow("Enter closes the rules window") << Window::Rules << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter closes the rules window") << Window::Rules << int(Qt::Key_Enter) << true;
    QTest::newRow("Esc closes the rules window") << Window::Rules << int(Qt::Key_Escape) << true;
    // The one window that Esc must not close; its button is the way out, as buttonsClose() shows.
    QTest::newRow("Esc leaves the history window open") << Window::History << int(Qt::Key_Escape) << false;
}

void TestInfoWindows::keys()
{
    QFETCH(Window, window);
    QFETCH(int, key);
    QFETCH(bool, closes);
    Form *form = show(window);
    // Keys go to the control with the focus and, unused there, on to the window.
    QWidget *target = form->focusWidget() ? form->focusWidget() : form;
    // A real keypad key arrives with this modifier, so the test sends it as well.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(target, Qt::Key(key), modifiers);
    // One comparison for both outcomes: null must go with true, a loaded window with false.
    QCOMPARE(loaded(window) == nullptr, closes);
    QCOMPARE(log.entries, QStringList());
}

void TestInfoWindows::buttonsClose_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("button");
    QTest::newRow("OK closes the about window") << Window::About << "cmdOK";
    QTest::newRow("OK closes the rules window") << Window::Rules << "cmdOK";
    QTest::newRow("Играть closes the history window") << Window::History << "Command1";
}

void TestInfoWindows::buttonsClose()
{
    QFETCH(Window, window);
    QFETCH(QString, button);
    // Turns null by itself when the form is deleted, which a plain pointer could not show.
    QPointer<Form> form = show(window);
    // The local name hides the control<>() helper in this function, so the button is looked up
    // with findChild().
    auto *control = form->findChild<QPushButton *>(button);
    QVERIFY(control);
    QTest::mouseClick(control, Qt::LeftButton);
    QVERIFY(!loaded(window));
    QVERIFY(!form->isVisible());
    // The click only hides the form and queues its deletion. No event loop runs here to carry that
    // out, so the queued deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form.isNull());
}

void TestInfoWindows::historyButtonClosesOnlyTheHistoryWindow()
{
    // The other two windows are opened first, so that a button which closed more than its own
    // window would be caught.
    Form2 *about = runtime->show<Form2>();
    Form5 *rules = runtime->show<Form5>();
    Form6 *history = runtime->show<Form6>();
    QTest::mouseClick(control<QPushButton>(history, "Command1"), Qt::LeftButton);
    QVERIFY(!runtime->loaded<Form6>());
    QCOMPARE(runtime->loaded<Form2>(), about);
    QCOMPARE(runtime->loaded<Form5>(), rules);
    QVERIFY(about->isVisible() && rules->isVisible());
    // No game: no dialog, no random number.
    QCOMPARE(log.entries, QStringList());
    QCOMPARE(random.reseeds, 0);
    QCOMPARE(random.taken, 0);
}

void TestInfoWindows::tooltips_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QStringList>("expected"); // name=tooltip of every widget that has one
    QTest::newRow("about: only the version label") << Window::About << QStringList{QStringLiteral("lblVersion=Секретная кнопка !!!")};
    // The list must be in sorted order, because the test sorts what it finds: "Label1" stands
    // before "cmdOK", as capitals sort before small letters. The comparison is exact, so the blank
    // at the end of the first tooltip counts.
    QTest::newRow("rules: the text, ending in a blank, and OK")
        << Window::Rules
        << QStringList{QStringLiteral("Label1=Читайте внимательно :-) "), QStringLiteral("cmdOK=Уже надоело читать?")};
    QTest::newRow("history: the button")
        << Window::History << QStringList{QStringLiteral("Command1=Если вам это не интересно нажмите сюда")};
}

void TestInfoWindows::tooltips()
{
    QFETCH(Window, window);
    QFETCH(QStringList, expected);
    Form *form = show(window);
    QStringList seen;
    QList<QWidget *> widgets = form->findChildren<QWidget *>();
    // findChildren() leaves out the form itself. It is added so that a tooltip on the window would
    // show up as an unexpected entry.
    widgets.prepend(form);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->toolTip().isEmpty())
            seen << widget->objectName() + QLatin1Char('=') + widget->toolTip();
    }
    seen.sort();
    QCOMPARE(seen, expected);
}

void TestInfoWindows::onlyTheButtonTakesTheFocus_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("button");
    QTest::newRow("about window: cmdOK") << Window::About << "cmdOK";
    QTest::newRow("rules window: cmdOK") << Window::Rules << "cmdOK";
    QTest::newRow("history window: Command1") << Window::History << "Command1";
}

void TestInfoWindows::onlyTheButtonTakesTheFocus()
{
    QFETCH(Window, window);
    QFETCH(QString, button);
    Form *form = show(window);
    QStringList focusable;
    QList<QWidget *> widgets = form->findChildren<QWidget *>();
    widgets.prepend(form);
    for (QWidget *widget : std::as_const(widgets)) {
        // Counts any way of taking the focus, by Tab or by click, so a label that could be clicked
        // into would fail the test.
        if (widget->focusPolicy() != Qt::NoFocus)
            focusable << widget->objectName();
    }
    QCOMPARE(focusable, QStringList{button});
    // The button also has the focus as soon as the window opens; keys() sends its keys there.
    QCOMPARE(form->focusWidget(), form->findChild<QWidget *>(button));
}

void TestInfoWindows::windowFlags_data()
{
    QTest::addColumn<Window>("window");
    QTest::newRow("rules window") << Window::Rules;
    QTest::newRow("history window") << Window::History;
}

void TestInfoWindows::windowFlags()
{
    QFETCH(Window, window);
    Form *form = show(window);
    const Qt::WindowFlags flags = form->windowFlags();
    // A normal window with a task-bar button, whose title bar carries the caption alone.
    QCOMPARE(form->windowType(), Qt::Window);
    // CustomizeWindowHint switches off the default set of title bar buttons, so that just the
    // hints given apply. The next check makes sure that none of the buttons was asked for again.
    QVERIFY(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint));
    QVERIFY(!(flags & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)));
    QVERIFY(!(flags & Qt::FramelessWindowHint));

    const bool history = window == Window::History;
    // A fixed size means equal minimum and maximum. The comparison with the flag tests both cases:
    // equal for the history window, different for the rules window.
    QCOMPARE(form->minimumSize() == form->maximumSize(), history); // the rules window is sizable

    // The about window: no frame, no title bar, no icon of its own. What the windows ask of the
    // window manager (no task-bar button, not movable) the real-window test reads on X11.
    Form2 *about = runtime->show<Form2>();
    QCOMPARE(about->windowType(), Qt::Window);
    QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
    // Qt sets this attribute when a widget is given an icon of its own.
    QVERIFY(!about->testAttribute(Qt::WA_SetWindowIcon));
}

void TestInfoWindows::icons()
{
    // Brought to one format, as is the window's picture below, because images of different formats
    // compare as unequal even with the same pixels.
    const QImage icon = QImage(QStringLiteral(":/icon.xpm")).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!icon.isNull());
    for (Form *form : {static_cast<Form *>(runtime->show<Form5>()), static_cast<Form *>(runtime->show<Form6>())}) {
        // Needed beside the comparison of the pictures: windowIcon() falls back to the
        // application's icon, so the right picture alone would not prove that the form has its
        // own.
        QVERIFY(form->testAttribute(Qt::WA_SetWindowIcon));
        QCOMPARE(form->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), icon);
    }
}

void TestInfoWindows::windowsOpenAtTheirPlaces()
{
    // Twips at 15 to the pixel: the about window at 6255, 4350, 3150 x 2370; the rules window's
    // client area at 2370, 2400, 4605 x 2895; the history window's 4680 x 4425, centred.
    QCOMPARE(runtime->show<Form2>()->geometry(), QRect(417, 290, 210, 158));
    QCOMPARE(runtime->show<Form5>()->geometry(), QRect(158, 160, 307, 193));
    const QRect history = runtime->show<Form6>()->geometry();
    QCOMPARE(history.size(), QSize(312, 295));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The two margins may differ by one pixel, since an odd remainder cannot be halved: a screen
    // 600 high leaves 600 - 295 = 305, which splits into 152 and 153.
    QVERIFY(qAbs((history.left() - screen.left()) - (screen.right() - history.right())) <= 1);
    QVERIFY(qAbs((history.top() - screen.top()) - (screen.bottom() - history.bottom())) <= 1);
}

void TestInfoWindows::historyOpensCentredEvenAfterItWasMoved()
{
    Form6 *history = runtime->show<Form6>();
    const QRect centred = history->geometry();
    // Any place off the centre would do. The button then unloads the window, and the next show()
    // must centre it again and not bring back this position.
    history->move(3, 49);
    QTest::mouseClick(control<QPushButton>(history, "Command1"), Qt::LeftButton);
    QCOMPARE(runtime->show<Form6>()->geometry(), centred);
}

void TestInfoWindows::rulesControlsStayInPlaceWhenResized()
{
    Form5 *rules = runtime->show<Form5>();
    const QRect picture = control<QLabel>(rules, "Picture1")->geometry();
    const QRect text = control<QLabel>(rules, "Label1")->geometry();
    const QRect ok = control<QPushButton>(rules, "cmdOK")->geometry();
    QCOMPARE(picture, QRect(8, 8, 289, 141));
    QCOMPARE(ok, QRect(8, 160, 289, 25));
    // The text begins just right of the 32-pixel bulb, at the top of the panel's inside.
    QCOMPARE(text.topLeft(), control<QLabel>(rules, "Picture1")->contentsRect().topLeft() + QPoint(32, 0));
    // 249 is also the width that the line break rows below use as the design width of the rules.
    QCOMPARE(text.size(), QSize(249, 137));

    // First larger, then smaller than the controls, whose button alone is 289 wide, then the
    // design size again. The check of the size right after resize() shows that no minimum held the
    // window back.
    for (const QSize size : {QSize(640, 480), QSize(120, 60), QSize(307, 193)}) {
        rules->resize(size);
        QCOMPARE(rules->size(), size);
        QCOMPARE(control<QLabel>(rules, "Picture1")->geometry(), picture);
        QCOMPARE(control<QLabel>(rules, "Label1")->geometry(), text);
        QCOMPARE(control<QPushButton>(rules, "cmdOK")->geometry(), ok);
    }
}

void TestInfoWindows::rulesReloadComesBackAtItsDesignPlace()
{
    Form5 *rules = runtime->show<Form5>();
    // Changes place and size together, so that neither may be remembered when the window is loaded
    // again.
    rules->setGeometry(20, 30, 500, 400);
    QTest::keyClick(control<QPushButton>(rules, "cmdOK"), Qt::Key_Escape);
    QVERIFY(!runtime->loaded<Form5>());
    QCOMPARE(runtime->show<Form5>()->geometry(), QRect(158, 160, 307, 193));
}

void TestInfoWindows::noTextIsCut_data()
{
    QTest::addColumn<Window>("window");
    QTest::newRow("about window") << Window::About;
    QTest::newRow("rules window") << Window::Rules;
    QTest::newRow("history window") << Window::History;
}

void TestInfoWindows::noTextIsCut()
{
    QFETCH(Window, window);
    Form *form = show(window);
    int checked = 0;
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        // A label without text, such as one that holds a picture, has nothing to cut.
        if (label->text().isEmpty())
            continue;
        const QRect room = label->contentsRect();
        // Lays the text out with the label's alignment and word wrap. Too many lines make the
        // result too high, and a single word longer than a line makes it too wide, so both are
        // compared with the room inside the frame.
        const QRect needed = QFontMetrics(label->font()).boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, label->text());
        QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 needs %2 x %3 in %4 x %5")
                                .arg(label->objectName())
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(room.width())
                                .arg(room.height())));
        ++checked;
    }
    for (const QPushButton *button : form->findChildren<QPushButton *>()) {
        const QFontMetrics metrics(button->font());
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        // The caption needs the style's margin on its left and on its right.
        QVERIFY2(metrics.horizontalAdvance(button->text()) + 2 * margin <= button->width(), qPrintable(button->objectName()));
        QVERIFY2(metrics.height() + 4 <= button->height(), qPrintable(button->objectName()));
        ++checked;
    }
    // Keeps the test from passing because it found no controls. The rules window just reaches two,
    // with Label1 and cmdOK.
    QVERIFY(checked >= 2);
}

void TestInfoWindows::labelsUseTheWindowFont_data()
{
    noTextIsCut_data();
}

void TestInfoWindows::labelsUseTheWindowFont()
{
    QFETCH(Window, window);
    Form *form = show(window);
    // "MS Sans Serif" 8.25 pt or what stands in for it; the about window's e-mail address in 12 pt.
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        // The window is part of the condition because the name alone says too little: the larger
        // size belongs to Label2 of the about window.
        const QFont expected = label->objectName() == QLatin1String("Label2") && window == Window::About
            ? Fonts::design(Fonts::msSansSerif, 12)
            : Fonts::windowDefault();
        // Family and size are compared and not the whole font, so a difference in weight or style
        // does not fail here.
        QCOMPARE(label->font().family(), expected.family());
        QCOMPARE(label->font().pointSizeF(), expected.pointSizeF());
    }
}

void TestInfoWindows::blanksGiveWayToLineBreaksWhereTheyFail_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    // Whether the caption's blanks alone give the lines: measured with Liberation Sans as FreeType
    // lays it out (Linux). Windows' own layout of the same font is a little wider; there, and with
    // other fonts, only the lines are checked.
    QTest::addColumn<bool>("asBuilt");

    // At the design widths, the history's runs of blanks fill their lines; the rules' first run
    // is too short to push the postscript onto a new line.
    QTest::newRow("history at its design width, as built") << LabelText::caption(InfoTexts::history()) << 297 << true;
    // In a label twice as wide more words fit on a line, and blanks counted for 297 pixels no
    // longer reach its end. Line breaks have to take over.
    QTest::newRow("history in a wider label") << LabelText::caption(InfoTexts::history()) << 600 << false;
    QTest::newRow("rules at their design width") << LabelText::caption(InfoTexts::rules()) << 249 << false;
    QTest::newRow("rules in a wider label") << LabelText::caption(InfoTexts::rules()) << 500 << false;
}

void TestInfoWindows::blanksGiveWayToLineBreaksWhereTheyFail()
{
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(bool, asBuilt);

    // The caption back into its pieces, each with the run of blanks after it.
    QList<LabelText::Piece> pieces;
    // Takes as little text as possible up to a run of five or more blanks or the end. "ab", six
    // blanks and "cd" give "ab" with 6 and "cd" with 0.
    static const QRegularExpression piece(QStringLiteral("(.+?)( {5,}|$)"));
    for (const QRegularExpressionMatch &match : piece.globalMatch(caption))
        pieces.append({match.captured(1), int(match.capturedLength(2)), match.capturedLength(2) > 0});
    // Joining the pieces again must give the caption, or the split lost something and the checks
    // below would rest on another text.
    QCOMPARE(LabelText::caption(pieces), caption);

    QLabel label;
    label.setFont(Fonts::windowDefault());
    label.setWordWrap(true);
    // Only the width affects the wrapping; the height just leaves ample room for the lines.
    label.resize(width, 1000);
    label.setText(LabelText::shown(pieces, label.font(), width));
    // QFontInfo names the font really used, while QFont would name the one asked for. The exact
    // outcome is known for this font alone and otherwise not compared.
    if (QFontInfo(label.font()).family() == QLatin1String("Liberation Sans") &&
        QGuiApplication::platformName() != QLatin1String("windows"))
        QCOMPARE(label.text() == caption, asBuilt);
    QString mismatch;
    // This must hold with any font and width: whichever way the label takes, each piece begins on
    // a line of its own.
    QVERIFY2(!linesPerPiece(shownLines(&label), piecesOf(caption), &mismatch).isEmpty(), qPrintable(mismatch));
}

void TestInfoWindows::aboutLooksAsDesigned()
{
    Form2 *about = runtime->show<Form2>();
    const QImage shot = withoutAlpha(about->grab().toImage());
    // The picture is measured in device pixels, so this and the coordinates below hold at a scale
    // of 1.
    QCOMPARE(shot.size(), QSize(210, 158));
    const QRgb black = qRgb(0, 0, 0);
    // Line1: a black rule one pixel high from x 8 to 200 at y 120 (twips 120 to 3000 at 1800).
    for (int x = 8; x <= 200; ++x)
        QVERIFY2(shot.pixel(x, 120) == black, qPrintable(QString::number(x)));
    // The pixels just beyond both ends, and those above and below the middle, show that the rule
    // is neither longer nor thicker than designed.
    QVERIFY(shot.pixel(7, 120) != black);
    QVERIFY(shot.pixel(201, 120) != black);
    QVERIFY(shot.pixel(100, 119) != black);
    QVERIFY(shot.pixel(100, 121) != black);
    // The default window colour around the controls.
    QCOMPARE(shot.pixel(2, 2), about->palette().color(QPalette::Window).rgb());

    // Text colours and alignment.
    QCOMPARE(control<QLabel>(about, "lblTitle")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(control<QLabel>(about, "lblVersion")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(control<QLabel>(about, "Label1")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(control<QLabel>(about, "lblDescription")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(control<QLabel>(about, "Label2")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The mask keeps the horizontal part, so the vertical alignment may be anything.
    QCOMPARE(control<QLabel>(about, "Label2")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(control<QPushButton>(about, "cmdOK")->isDefault());
}

void TestInfoWindows::rulesPanelShowsTheBulbAtItsTopLeft()
{
    Form5 *rules = runtime->show<Form5>();
    const QImage shot = withoutAlpha(control<QLabel>(rules, "Picture1")->grab().toImage());
    QImage expected(32, 32, QImage::Format_RGB32);
    expected.fill(Qt::white);
    // Drawn over white, so the transparent pixels of the bulb come out white as on the panel. The
    // temporary painter ends with this statement, before the image is read.
    QPainter(&expected).drawImage(0, 0, QImage(QStringLiteral(":/bulb.xpm")));
    const QPoint inside = control<QLabel>(rules, "Picture1")->contentsRect().topLeft();
    QCOMPARE(shot.copy(QRect(inside, QSize(32, 32))), expected);
    // White between the bulb and the text, and under the text.
    QCOMPARE(shot.pixel(inside + QPoint(10, 60)), qRgb(255, 255, 255));
    QCOMPARE(control<QLabel>(rules, "Label1")->palette().color(QPalette::Window), QColor(255, 255, 255));
    // Qt paints a child's palette background only with this switched on, so the white in the
    // palette would not be enough.
    QVERIFY(control<QLabel>(rules, "Label1")->autoFillBackground());
    QVERIFY(control<QPushButton>(rules, "cmdOK")->isDefault());
}

void TestInfoWindows::historyButtonIsLightBlue()
{
    Form6 *history = runtime->show<Form6>();
    QCOMPARE(control<QPushButton>(history, "Command1")->palette().color(QPalette::Button), QColor(0xC0, 0xC0, 0xFF));
    // Unlike cmdOK in the other two windows, which the tests above expect to be the default
    // button.
    QVERIFY(!control<QPushButton>(history, "Command1")->isDefault());
    QVERIFY(!control<QPushButton>(history, "Command1")->autoDefault());
    // The face of the button, away from its edge and its caption, is light blue.
    const QImage shot = withoutAlpha(control<QPushButton>(history, "Command1")->grab().toImage());
    // Two samples, at the left in the middle of the height and near the upper right corner, both
    // clear of the caption. They show that the style really paints the palette's colour.
    QCOMPARE(QColor(shot.pixel(6, shot.height() / 2)), QColor(0xC0, 0xC0, 0xFF));
    QCOMPARE(QColor(shot.pixel(shot.width() - 7, 5)), QColor(0xC0, 0xC0, 0xFF));
}

QTEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
