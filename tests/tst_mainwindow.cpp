// SPDX-License-Identifier: MIT
#include "appinfo.h"
#include "captionframe.h"
#include "application.h"
#include "dialogprobe.h"
#include "dialogs.h"
#include "fakes.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form5.h"
#include "form6.h"
#include "runtime.h"
#include "sayings.h"
#include "seriestexts.h"
#include "textfit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using namespace SeriesTexts;

// What Label7 holds until a win puts a saying in its place. The start-up test, the series without
// a win and the fit tests compare against or measure this exact text.
const QString label7Design =
    QStringLiteral("Если вы угадаете число, то увидите прикол. Если снова угадаете, увидите новый прикол и т.д.");

// Delivers the pending deleteLater() calls at once; a null receiver means those of all objects. An
// ordinary pass over the events may leave such deletions for later, so a test calls this before it
// checks that a closed window is really gone.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the player does in one dialog: type into its edit field (if any), then press a button by
// its caption, or instead do something else with it.
struct Step
{
    // Sent as key strokes to the first line edit found in the dialog. Empty text sends no keys,
    // which is what the message boxes get.
    QString typed;
    QString button;
    // When set, typed and button are ignored and the callback has the dialog to itself. It must
    // also close the dialog: the driver handles a given dialog once and will not come back to it.
    std::function<void(QWidget *dialog)> instead;
};

Step click(const QString &button) { return {QString(), button, {}}; }
// Typing is followed by a press of the OK button, so one such step is one complete guess.
Step type(const QString &typed) { return {typed, DialogButtons::ok, {}}; }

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

    // Call this before the action that opens the first dialog. That action does not return until
    // its modal dialogs are closed, so the answers have to come from timers that fire inside the
    // dialogs' own event loops. With an empty list the driver only stands guard: whatever dialog
    // comes is noted as unexpected and rejected.
    void play(const QList<Step> &steps)
    {
        m_steps = steps;
        poll();
    }

    QStringList seen;        // "title|text|buttons|Label5|Label1|Label2"
    QStringList sayingsSeen; // Label7 while each dialog was up
    // Holds "title|text" for a dialog that came after the last step, and a "no button" note for a
    // step whose button was not found. Tests compare it with an empty list.
    QStringList unexpected;
    // Steps whose dialog never came. A test that ends with 0 here and nothing in unexpected has
    // met exactly as many dialogs as it planned for.
    int remaining() const { return int(m_steps.size()); }

private:
    // Having this object as the timer's context drops a pending call when the driver is destroyed,
    // so no answer() runs on a dead driver. Each path through answer() sets one new timer, which
    // keeps a single chain of polls going for the driver's lifetime.
    void poll() { QTimer::singleShot(0, this, &DialogDriver::answer); }

    // Returns a marker in place of a missing window or label, so that a fault shows up as a
    // readable difference in seen and does not crash the run.
    QString field(const char *name) const
    {
        if (!m_mainWindow)
            return QStringLiteral("<gone>");
        const auto *label = m_mainWindow->findChild<QLabel *>(QLatin1String(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    // One poll: waits on while there is no new visible modal dialog, otherwise records the dialog
    // and then acts on it. Recording comes first, so the label fields are noted as the previous
    // guess left them, before this step changes anything.
    void answer()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        // A dialog that has been answered can still be the active modal widget at the next poll.
        // Without the m_handled check it would use up a second step that belongs to the dialog
        // after it.
        if (!dialog || !dialog->isVisible() || m_handled.contains(dialog)) {
            poll();
            return;
        }
        m_handled.append(dialog);
        const QString title = dialog->windowTitle();
        if (m_steps.isEmpty()) {
            unexpected << title + QLatin1Char('|') + DialogProbe::text(dialog);
            // The next poll is set before the dialog is rejected, so that a dialog opened in
            // consequence is still met by the driver.
            poll();
            if (auto *modal = qobject_cast<QDialog *>(dialog))
                modal->reject();
            return;
        }
        // The order of the parts is a contract with inputSeen() and boxSeen(), which build the
        // expected strings in the same order and with the same separators.
        seen << QStringList{title, DialogProbe::text(dialog), DialogProbe::buttonTexts(dialog).join(QLatin1Char(',')), field("Label5"),
                            field("Label1"), field("Label2")}
                    .join(QLatin1Char('|'));
        sayingsSeen << field("Label7");

        // Taken off the list before it is carried out, because the press may bring up the next
        // dialog, whose answer must find its own step at the front.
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
            // A missing button is noted and the dialog rejected, so the test fails on its
            // comparison of unexpected and does not hang in the dialog.
            unexpected << QStringLiteral("no button %1 in %2").arg(step.button, title);
            modal->reject();
        }
    }

    // Guarded, since the main window can be deleted while the driver is still polling; field()
    // then reports "<gone>".
    QPointer<QWidget> m_mainWindow;
    QList<Step> m_steps;
    // Guarded pointers turn null when their dialog is deleted. A later dialog that happens to be
    // allocated at the same address is therefore not mistaken for one already answered.
    QList<QPointer<QWidget>> m_handled;
};

// Notes every dialog that is shown while it exists.
class DialogWatcher : public QObject
{
public:
    // A filter on the application object sees the events of all objects in the main thread, so a
    // dialog is noted the moment it is shown, even if it is closed again before the driver's next
    // poll.
    DialogWatcher() { qApp->installEventFilter(this); }
    ~DialogWatcher() override { qApp->removeEventFilter(this); }
    // Window titles in the order of showing; a dialog shown twice is listed twice.
    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show events also go to child widgets and to windows that are not dialogs. Only a QDialog
        // that is a top-level window counts.
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
                shown << dialog->windowTitle();
        }
        // False lets the event go on to its receiver; true would swallow the show event being
        // watched.
        return false;
    }
};

// The expected entry of DialogDriver::seen for the guess dialog. The defaults stand for a series
// with no guess on show yet; inputSeen("50", "Меньше", "1") expects the guess 50 in Label5, the
// hint in Label1 and one attempt in Label2.
QString inputSeen(const QString &label5 = QString(), const QString &label1 = QString(), const QString &label2 = QString())
{
    return QStringList{inputTitle, inputPrompt, QStringLiteral("ОК,Отмена"), label5, label1, label2}.join(QLatin1Char('|'));
}

// The same for a message box. The buttons are given as the driver joins them, with a comma and no
// blank, in the order DialogProbe lists them.
QString boxSeen(const QString &title, const QString &text, const QString &buttons, const QString &label5 = QString(),
                const QString &label1 = QString(), const QString &label2 = QString())
{
    return QStringList{title, text, buttons, label5, label1, label2}.join(QLatin1Char('|'));
}

// The three label fields are left empty on purpose: by the time the summary is up, the guess, hint
// and attempt count must have been cleared.
QString summarySeen(int wins)
{
    return boxSeen(summaryTitle, summaryText(QString::number(wins)),
                   QStringLiteral("ОК"));
}

// A random value that draws the secret number s (1..100) or the saying row r (1..125).
float secretValue(int s) { return (s - 0.5f) / 100.0f; }
// The half puts the value in the middle of its share of the range, away from the borders where
// float rounding could tip it into a neighbour. Row 93 gives 92.5 / 125 = 0.74, between 92 / 125 =
// 0.736 and 93 / 125 = 0.744; likewise the secret 42 gives 0.415.
float sayingValue(int r) { return (r - 0.5f) / 125.0f; }

} // namespace

// Lets a QList<Step> be a column of a test table, whose cells are stored as QVariant.
Q_DECLARE_METATYPE(Step)

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpShowsOnlyTheSplashWindow_data();
    void startUpShowsOnlyTheSplashWindow();
    void startTimeIsTakenAfterTheSplashWindowOpens();
    void seriesPlaysThroughTheWindow_data();
    void seriesPlaysThroughTheWindow();
    void exitReportsThePlayTimeAndUnloads_data();
    void exitReportsThePlayTimeAndUnloads();
    void closingTheWindowUnloadsWithoutSummary();
    void shortcutsAreDeadWhileADialogIsOpen();
    void shortcutsBelongToTheMainWindow();
    void informationWindowsOnePerClass_data();
    void informationWindowsOnePerClass();
    void menusAsThePlayerSeesThem();
    void clientAreaUnderTheMenuBar();
    void windowCannotBeResizedOrMaximised();
    void crosshairOnlyOnTheWindowBackground_data();
    void crosshairOnlyOnTheWindowBackground();
    void coloursAsDesigned();
    void noVisibleControlTakesTheFocus();
    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
    void everySayingFitsTheSayingField_data();
    void everySayingFitsTheSayingField();
    void fitMeasureAgreesWithWhatTheLabelPaints();

private:
    // The start-up, then the splash window's button, as the player sees it: the main window is
    // then visible and active.
    bool startAndHandOver();
    // Finds a control by its object name. The result is null when the main window is not loaded or
    // when the name belongs to a control of another type.
    template<class T>
    T *control(const char *name) const
    {
        return form1 ? form1->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // Needs the label to exist: the result of the search is used without a check.
    QString labelText(const char *name) const { return control<QLabel>(name)->text(); }

    EventLog log;
    QtDialogs dialogs;
    // The scripted sources are declared before runtime, which is built on them, so they are
    // destroyed after it.
    ScriptedRandom random;
    ScriptedClock clock;
    std::unique_ptr<Runtime> runtime;
    // Turns null by itself once the window is deleted, which the tests use to tell a deleted
    // window from one merely hidden.
    QPointer<Form1> form1;
};

void TestMainWindow::initTestCase()
{
    // As the program does at start.
    Application::prepare(*qApp);
    // Pins the default locale, so text formatted through it does not depend on the settings of the
    // machine running the test.
    QLocale::setDefault(QLocale::c());
}

// Runs before each test and each table row. One fixture object serves them all, so values a
// previous row left in the queues, or its count of clock readings, would carry over if not cleared
// here.
void TestMainWindow::init()
{
    random.values.clear();
    clock.hours.clear();
    clock.minutes.clear();
    clock.seconds.clear();
    clock.readings = 0;
    runtime = std::make_unique<Runtime>(dialogs, random, clock);
}

// Destroys the runtime, then flushes deferred deletions, so that no window lingers into the next
// row. Tests that search the application's top-level widgets depend on this.
void TestMainWindow::cleanup()
{
    runtime.reset();
    processDeferredDeletes();
}

// Reports failure by its return value, because a QVERIFY in a helper would leave only the helper
// and let the test run on. Callers wrap the call in QVERIFY.
bool TestMainWindow::startAndHandOver()
{
    form1 = runtime->load<Form1>();
    // Loading the main window also brings up the splash window; both must exist before the button
    // can be pressed.
    Form3 *splash = runtime->loaded<Form3>();
    if (!form1 || !splash)
        return false;
    auto *start = splash->findChild<QAbstractButton *>(QStringLiteral("Command1"));
    if (!start)
        return false;
    start->click();
    processDeferredDeletes();
    if (!form1->isVisible() || runtime->loaded<Form3>())
        return false;
    // The menu shortcuts work only in the active window, so key presses sent before activation
    // would be lost.
    form1->activateWindow();
    return QTest::qWaitForWindowActive(form1);
}

void TestMainWindow::startUpShowsOnlyTheSplashWindow_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("startTime");
    QTest::newRow("start at midnight") << 0 << 0 << 0 << QStringList{"0", "0", "0"};
    QTest::newRow("start at 7:05:09, no leading zeros") << 7 << 5 << 9 << QStringList{"7", "5", "9"};
    QTest::newRow("start at 23:59:58") << 23 << 59 << 58 << QStringList{"23", "59", "58"};
}

// A reading of the clock takes one value from each of the three queues, hence the single value in
// each here. The expected strings have no padding: 7:05:09 is held as "7", "5", "9".
void TestMainWindow::startUpShowsOnlyTheSplashWindow()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QStringList, startTime);
    clock.hours << hour;
    clock.minutes << minute;
    clock.seconds << second;

    form1 = runtime->load<Form1>();

    QVERIFY(!form1->isVisible());
    Form3 *splash = runtime->loaded<Form3>();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    // The main window and the splash window: the main window counts as loaded although it is still
    // hidden.
    QCOMPARE(runtime->loadedCount(), 2);
    QCOMPARE(clock.readings, 1);
    const QStringList held{control<QLineEdit>("Text2")->text(), control<QLineEdit>("Text3")->text(),
                           control<QLineEdit>("Text4")->text()};
    QCOMPARE(held, startTime);
    QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral("0"));
    // isVisible() would be false for all four simply because the window itself is hidden.
    // isVisibleTo() asks whether the control would show if the window did.
    for (const char *hidden : {"Text1", "Text2", "Text3", "Text4"})
        QVERIFY2(!control<QLineEdit>(hidden)->isVisibleTo(form1), hidden);

    // What the player sees once the splash window hands over.
    QPointer<Form3> watch = splash;
    splash->findChild<QAbstractButton *>(QStringLiteral("Command1"))->click();
    processDeferredDeletes();
    // The splash window is deleted by the hand-over, not just hidden.
    QVERIFY(watch.isNull());
    QVERIFY(form1->isVisible());
    QCOMPARE(labelText("Label5"), QString());
    QCOMPARE(labelText("Label2"), QString());
    QCOMPARE(labelText("Label1"), QString());
    QCOMPARE(labelText("Label7"), label7Design);
    QCOMPARE(control<CaptionFrame>("Frame1")->caption(), QStringLiteral("Угадайте число от 1 до 100 за 7 попыток:"));
    QCOMPARE(control<CaptionFrame>("Frame2")->caption(), QStringLiteral("Приколы:"));
}

// A clock that notes, at each reading, whether the splash window was on screen yet.
class WatchingClock final : public Clock
{
public:
    // Must be set before the first reading, since calling an empty std::function throws.
    std::function<bool()> splashShown;
    QStringList readings;
    QTime timeOfDay() override
    {
        readings << (splashShown() ? QStringLiteral("after the splash") : QStringLiteral("before the splash"));
        return QTime(10, 20, 30);
    }
};

void TestMainWindow::startTimeIsTakenAfterTheSplashWindowOpens()
{
    WatchingClock watching;
    Runtime watched(dialogs, random, watching);
    // Captures the runtime, so it can be set only once that exists, but it has to be in place
    // before load() below, which takes the reading.
    watching.splashShown = [&watched] { return watched.loaded<Form3>() && watched.loaded<Form3>()->isVisible(); };
    watched.load<Form1>();
    // Comparing the whole list also proves that there was exactly one reading.
    QCOMPARE(watching.readings, QStringList{"after the splash"});
}

// The columns values, steps, expected and sayings run in step with the play: random values in the
// order they are drawn, and one entry per dialog in each of the other three.
void TestMainWindow::seriesPlaysThroughTheWindow_data()
{
    QTest::addColumn<QList<float>>("values");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("sayings");
    QTest::addColumn<QString>("wins");

    const QString saying = Sayings::row(93);
    // The secret is 42. The guess 50 gives "Меньше" and attempt 1, which the second input dialog
    // shows; 42 then wins. The win box already has the label fields cleared and saying 93 in
    // Label7, and the saying stays for the summary.
    QTest::newRow("a win shows a saying, then the summary")
        << QList<float>{secretValue(42), sayingValue(93)}
        << QList<Step>{type("50"), type("42"), click(DialogButtons::no), click(DialogButtons::ok)}
        << QStringList{inputSeen(), inputSeen("50", "Меньше", "1"), boxSeen(winTitle, winText, "Да,Нет"), summarySeen(1)}
        << QStringList{label7Design, label7Design, saying, saying} << QStringLiteral("1");

    // The guesses 1 to 7 are all below the secret 100, so each gives "Больше". The results of
    // guesses 1 to 6 are seen in the following input dialog; that of the seventh is seen in the
    // loss box, which is why the loop stops adding at 6. With the first input, the loss box and
    // the summary this makes nine dialogs for nine steps.
    QList<Step> sevenWrong;
    QStringList lossSeen{inputSeen()};
    for (int attempt = 1; attempt <= 7; ++attempt) {
        sevenWrong << type(QString::number(attempt));
        if (attempt < 7)
            lossSeen << inputSeen(QString::number(attempt), "Больше", QString::number(attempt));
    }
    lossSeen << boxSeen(lossTitle, lossText, "Да,Нет", "7", "Больше", "7") << summarySeen(0);
    QTest::newRow("a loss keeps 7 in Label2 while its dialog is up")
        << QList<float>{secretValue(100)} << (sevenWrong + QList<Step>{click(DialogButtons::no), click(DialogButtons::ok)})
        << lossSeen << QStringList(lossSeen.size(), label7Design) << QStringLiteral("0");

    // Both "abc" and "0", which is outside 1 to 100, lead to the error box. Neither uses up an
    // attempt: Label2 stays at 1 throughout. One secret is queued, as going on after an error
    // continues the same round.
    QTest::newRow("a bad entry keeps the last guess on show in the error dialog")
        << QList<float>{secretValue(30)}
        << QList<Step>{type("80"), type("abc"), click(DialogButtons::yes), type("0"), click(DialogButtons::no),
                       click(DialogButtons::ok)}
        << QStringList{inputSeen(), inputSeen("80", "Меньше", "1"), boxSeen(errorTitle, errorText, "Да,Нет", "80", "Меньше", "1"),
                       inputSeen("80", "Меньше", "1"), boxSeen(errorTitle, errorText, "Да,Нет", "80", "Меньше", "1"),
                       summarySeen(0)}
        << QStringList(6, label7Design) << QStringLiteral("0");
}

void TestMainWindow::seriesPlaysThroughTheWindow()
{
    QFETCH(QList<float>, values);
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, sayings);
    QFETCH(QString, wins);
    QVERIFY(startAndHandOver());
    // Queued only after the hand-over, because the splash window's animation draws from the same
    // generator and would use up the values.
    for (float value : values)
        random.values.enqueue(value);

    DialogDriver driver(form1);
    // The driver has to be running before F8 is pressed: the key click returns only when the
    // series and its last dialog are over.
    driver.play(steps);
    QTest::keyClick(form1, Qt::Key_F8);

    QCOMPARE(driver.seen, expected);
    QCOMPARE(driver.sayingsSeen, sayings);
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(driver.remaining(), 0);
    QCOMPARE(form1->text1(), wins);
    // The last saying stays on show after the series has ended; without a win it is still the
    // design text.
    QCOMPARE(labelText("Label7"), sayings.last());
    QVERIFY(runtime->isLoaded(form1));
    QVERIFY(form1->isVisible());
}

void TestMainWindow::exitReportsThePlayTimeAndUnloads_data()
{
    QTest::addColumn<QString>("howClosed");
    QTest::newRow("ОК closes the summary") << "click";
    QTest::newRow("Esc closes the summary") << "escape";
    QTest::newRow("closing the summary's window") << "close";
}

// Plays an exit by F4 with each way of closing the summary; none of them may keep the main window
// open or change what is reported.
void TestMainWindow::exitReportsThePlayTimeAndUnloads()
{
    QFETCH(QString, howClosed);
    // Two readings, one at start-up and one at exit: 10:20:05 and 10:20:42. The difference is 0
    // hours, 0 minutes and 37 seconds, as the summary must say.
    clock.hours << 10 << 10;
    clock.minutes << 20 << 20;
    clock.seconds << 5 << 42;
    QVERIFY(startAndHandOver());
    QSignalSpy ended(runtime.get(), &Runtime::allUnloaded);

    // An information window open beside the main window stays.
    QTest::keyClick(form1, Qt::Key_F1);
    QPointer<Form5> rules = runtime->loaded<Form5>();
    QVERIFY(rules);
    // F1 has brought up the rules window; the main window must be active again for F4 to reach its
    // menu.
    form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1));

    // Starts as an icon the summary must not have, so the check for NoIcon below cannot pass
    // unless the callback has really read the dialog.
    QMessageBox::Icon icon = QMessageBox::Question;
    DialogDriver driver(form1);
    driver.play({Step{QString(), QString(), [&](QWidget *dialog) {
                          icon = qobject_cast<QMessageBox *>(dialog)->icon();
                          if (howClosed == QLatin1String("click"))
                              QTest::mouseClick(DialogProbe::buttonWithText(dialog, DialogButtons::ok), Qt::LeftButton);
                          else if (howClosed == QLatin1String("escape"))
                              QTest::keyClick(dialog, Qt::Key_Escape);
                          else
                              dialog->close();
                      }}});
    QTest::keyClick(form1, Qt::Key_F4);

    QCOMPARE(driver.seen, (QStringList{boxSeen(AppInfo::title(), QStringLiteral("Вы играли в 'Брамбуля'  0 час., 0 мин., 37 сек. "),
                                               QStringLiteral("ОК"))}));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(driver.remaining(), 0);
    QCOMPARE(clock.readings, 2);
    QVERIFY(!runtime->loaded<Form1>());
    // The pointer is still used here: the window is unloaded and hidden, but no deferred deletion
    // has been flushed since F4, so the object exists.
    QVERIFY(!form1->isVisible());
    QVERIFY(rules);
    QVERIFY(runtime->isLoaded(rules));
    QVERIFY(rules->isVisible());
    // Gives a queued signal the chance to arrive, so a count of 0 means that the open rules window
    // really holds back the end.
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 0);

    // The last window closed ends the program.
    rules->close();
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 1);
}

void TestMainWindow::closingTheWindowUnloadsWithoutSummary()
{
    QVERIFY(startAndHandOver());
    QSignalSpy ended(runtime.get(), &Runtime::allUnloaded);
    // The watcher and the driver complement each other: the watcher notes a dialog as soon as it
    // shows, and the driver closes it so that close() below can return.
    DialogWatcher watcher;
    DialogDriver driver(form1); // dismisses anything that should not come
    driver.play({});

    QVERIFY(form1->close());

    QCOMPARE(watcher.shown, QStringList());
    QCOMPARE(driver.unexpected, QStringList());
    QVERIFY(!runtime->loaded<Form1>());
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 1);
    // After the events have been processed the window object itself is deleted, not only unloaded.
    QVERIFY(form1.isNull());
}

void TestMainWindow::shortcutsAreDeadWhileADialogIsOpen()
{
    QVERIFY(startAndHandOver());
    random.values << secretValue(10);
    DialogWatcher watcher;

    QStringList whileOpen;
    // Runs inside the open guess dialog, called by the driver. It writes down what it finds and
    // leaves the comparing to the test body: a failed check in here would leave only the lambda,
    // with the dialog still open and the test stuck in it.
    const auto pressAll = [&](QWidget *dialog) {
        const struct
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {{Qt::Key_F1, Qt::NoModifier}, {Qt::Key_H, Qt::ControlModifier}, {Qt::Key_A, Qt::ControlModifier},
                    {Qt::Key_F4, Qt::NoModifier}, {Qt::Key_F8, Qt::NoModifier}};
        for (const auto &key : keys) {
            // To the dialog, where the player's keys go; and to the main window behind it.
            QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
            QTest::keyClick(focus, key.key, key.modifiers);
            // Sent straight to the blocked main window as well, so the test does not rest on the
            // focus being in the dialog.
            QTest::keyClick(form1, key.key, key.modifiers);
        }
        whileOpen << QStringLiteral("modal %1").arg(QApplication::activeModalWidget() == dialog ? "same" : "changed")
                  << QStringLiteral("rules %1").arg(runtime->loaded<Form5>() ? "loaded" : "not loaded")
                  << QStringLiteral("history %1").arg(runtime->loaded<Form6>() ? "loaded" : "not loaded")
                  << QStringLiteral("about %1").arg(runtime->loaded<Form2>() ? "loaded" : "not loaded")
                  << QStringLiteral("main %1").arg(runtime->loaded<Form1>() ? "loaded" : "not loaded");
        // Ends the guess dialog by Cancel, which is handled like a bad entry: the error box
        // follows, and its "Нет" leads to the summary with 0 wins.
        QTest::mouseClick(DialogProbe::buttonWithText(dialog, DialogButtons::cancel), Qt::LeftButton);
    };
    DialogDriver driver(form1);
    driver.play({Step{QString(), QString(), pressAll}, click(DialogButtons::no), click(DialogButtons::ok)});
    QTest::keyClick(form1, Qt::Key_F8);

    QCOMPARE(whileOpen, (QStringList{"modal same", "rules not loaded", "history not loaded", "about not loaded", "main loaded"}));
    QCOMPARE(driver.seen, (QStringList{inputSeen(), boxSeen(errorTitle, errorText, "Да,Нет"), summarySeen(0)}));
    QCOMPARE(driver.unexpected, QStringList());
    // Just the three dialogs of the one series, in order: F4 has shown no play time and F8 has
    // started no second series.
    QCOMPARE(watcher.shown, (QStringList{inputTitle, errorTitle, summaryTitle}));
    QVERIFY(!runtime->loaded<Form5>() && !runtime->loaded<Form6>() && !runtime->loaded<Form2>());
    QVERIFY(runtime->isLoaded(form1));
}

void TestMainWindow::shortcutsBelongToTheMainWindow()
{
    QVERIFY(startAndHandOver());
    QTest::keyClick(form1, Qt::Key_F1);
    Form5 *rules = runtime->loaded<Form5>();
    QVERIFY(rules);
    // The rules window must be the active one, or the silence of the keys would prove nothing
    // about whose shortcuts they are.
    rules->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rules));
    DialogWatcher watcher;
    DialogDriver driver(form1); // dismisses anything that should not come
    driver.play({});

    // The keys of the main window's menus, pressed in the rules window, do nothing.
    QTest::keyClick(rules, Qt::Key_F8);
    QTest::keyClick(rules, Qt::Key_F4);
    QTest::keyClick(rules, Qt::Key_H, Qt::ControlModifier);
    QTest::keyClick(rules, Qt::Key_A, Qt::ControlModifier);

    QCOMPARE(watcher.shown, QStringList());
    QCOMPARE(driver.unexpected, QStringList());
    QVERIFY(!runtime->loaded<Form6>() && !runtime->loaded<Form2>());
    QVERIFY(runtime->isLoaded(form1));
}

void TestMainWindow::informationWindowsOnePerClass_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("windowClass");
    QTest::newRow("F1 shows one rules window") << QKeySequence(Qt::Key_F1) << "Form5";
    QTest::newRow("Ctrl+H shows one history window") << QKeySequence(Qt::CTRL | Qt::Key_H) << "Form6";
    QTest::newRow("Ctrl+A shows one about window") << QKeySequence(Qt::CTRL | Qt::Key_A) << "Form2";
}

void TestMainWindow::informationWindowsOnePerClass()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, windowClass);
    QVERIFY(startAndHandOver());
    // Counts windows through the application's own list and not through the runtime, so a second
    // window the runtime had lost track of would be found too.
    const auto windowsOfClass = [&] {
        QList<QWidget *> found;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (QLatin1String(window->metaObject()->className()) == windowClass && window->isVisible())
                found << window;
        }
        return found;
    };
    // A failed check in this lambda marks the test as failed but leaves only the lambda; the test
    // body carries on.
    const auto press = [&] {
        form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form1));
        QTest::keySequence(form1, keys);
    };

    press();
    QList<QWidget *> shown = windowsOfClass();
    QCOMPARE(shown.size(), 1);
    QPointer<QWidget> first = shown.first();
    QVERIFY(runtime->isLoaded(qobject_cast<Form *>(first.data())));
    // No parent and no modality: the window stands on its own beside the main window and blocks
    // nothing.
    QCOMPARE(first->parentWidget(), nullptr);
    QCOMPARE(first->windowModality(), Qt::NonModal);
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    press();
    // Compares the pointer, not just the number, so a window closed and replaced by a new one
    // would fail as well.
    QCOMPARE(windowsOfClass(), QList<QWidget *>{first.data()});

    first->close();
    processDeferredDeletes();
    // The closed window is deleted, so the next press has to create a fresh one.
    QVERIFY(first.isNull());
    QCOMPARE(windowsOfClass().size(), 0);

    press();
    shown = windowsOfClass();
    QCOMPARE(shown.size(), 1);
    QVERIFY(runtime->isLoaded(qobject_cast<Form *>(shown.first())));
    QVERIFY(runtime->isLoaded(form1));
}

void TestMainWindow::menusAsThePlayerSeesThem()
{
    form1 = runtime->load<Form1>();
    auto *bar = form1->findChild<QMenuBar *>();
    QVERIFY(bar);
    // The menu bar must be drawn inside the window and not handed to the desktop; the layout test
    // measures its height there.
    QVERIFY(!bar->isNativeMenuBar());
    QStringList seen;
    for (QAction *menuAction : bar->actions()) {
        QMenu *menu = menuAction->menu();
        QVERIFY(menu);
        seen << menu->objectName() + QLatin1Char('=') + menuAction->text();
        for (QAction *item : menu->actions()) {
            QVERIFY2(!item->isSeparator(), qPrintable(menu->objectName()));
            QVERIFY(item->isEnabled() && item->isVisible() && !item->isChecked());
            // With this context a shortcut fires only while its own window is active, the rule
            // shortcutsBelongToTheMainWindow() relies on.
            QCOMPARE(item->shortcutContext(), Qt::WindowShortcut);
            seen << QStringLiteral("  %1=%2 %3").arg(item->objectName(), item->text(), item->shortcut().toString());
        }
    }
    QCOMPARE(seen, (QStringList{"Gae=Игра", "  New_game=Новая игра F8", "  Exit=Выход F4", "Spravka=Справка",
                                "  help=Правила F1", "  history=История версий Ctrl+H", "  About=О программе Ctrl+A"}));
    // No access keys: an ampersand would make one.
    QVERIFY(!seen.join(QString()).contains(QLatin1Char('&')));
}

void TestMainWindow::clientAreaUnderTheMenuBar()
{
    QVERIFY(startAndHandOver());
    auto *frame1 = control<CaptionFrame>("Frame1");
    QWidget *client = frame1->parentWidget();
    auto *bar = form1->findChild<QMenuBar *>();
    QVERIFY(client && client != form1);

    QCOMPARE(client->size(), QSize(344, 200));
    // It is the client area, not the window's corner, that has the fixed place on screen. With a
    // menu bar 21 pixels high, for example, the window itself would start at (3, 28).
    QCOMPARE(client->mapToGlobal(QPoint(0, 0)), QPoint(3, 49));
    // The menu bar takes its own height above the client area, not part of it.
    QVERIFY(bar->height() > 0);
    QCOMPARE(bar->geometry(), QRect(0, 0, 344, client->y()));
    QCOMPARE(form1->size(), QSize(344, 200 + bar->height()));

    // Twips become pixels, and a control in a frame stands relative to the frame's corner.
    QCOMPARE(frame1->geometry(), QRect(8, 8, 329, 89));
    // Label7 sits inside a frame, so its own position is relative to that frame; mapTo() converts
    // it to the client area's coordinates.
    QCOMPARE(control<QLabel>("Label7")->mapTo(client, QPoint(0, 0)), QPoint(16, 120));
    // Relative to Frame1, which stands at (8, 8): in the client area the label begins at (176,
    // 64).
    QCOMPARE(control<QLabel>("Label1")->geometry(), QRect(168, 56, 153, 23));
}

void TestMainWindow::windowCannotBeResizedOrMaximised()
{
    form1 = runtime->load<Form1>();
    const Qt::WindowFlags flags = form1->windowFlags();
    QCOMPARE(form1->windowType(), Qt::Window); // a task-bar button of its own, no tool window
    QVERIFY(flags.testFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                            | Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));
    // Equal limits are what fixes the size.
    QCOMPARE(form1->minimumSize(), form1->maximumSize());
    QCOMPARE(form1->windowTitle(), AppInfo::title());
    QCOMPARE(form1->windowTitle(), QStringLiteral("Игра \"Брамбуля\""));
    QVERIFY(!form1->windowIcon().isNull());
    // Both sides are brought to one format first, because images in different formats do not
    // compare as equal even when they look the same.
    QCOMPARE(form1->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(QStringLiteral(":/icon.xpm")).convertToFormat(QImage::Format_ARGB32));
}

void TestMainWindow::crosshairOnlyOnTheWindowBackground_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("shape");
    QTest::newRow("window background left of the frames") << "background" << int(Qt::CrossCursor);
    QTest::newRow("between the two frames") << "between" << int(Qt::CrossCursor);
    QTest::newRow("inside Frame1, off its labels") << "Frame1" << int(Qt::ArrowCursor);
    QTest::newRow("on Label5") << "Label5" << int(Qt::ArrowCursor);
    QTest::newRow("on Label7") << "Label7" << int(Qt::ArrowCursor);
    QTest::newRow("on the menu bar") << "menu" << int(Qt::ArrowCursor);
}

void TestMainWindow::crosshairOnlyOnTheWindowBackground()
{
    QFETCH(QString, where);
    QFETCH(int, shape);
    form1 = runtime->load<Form1>();
    const QWidget *client = control<CaptionFrame>("Frame1")->parentWidget();
    // The client area begins where the menu bar ends. The points below add up the offsets from
    // there: Label5's is 8 for the frame, 144 for the label within it and 10 to get inside, so x =
    // 162.
    const int menuHeight = client->y();
    // Points of the window, in its own coordinates.
    const QHash<QString, QPoint> points{
        {"background", QPoint(3, menuHeight + 100)},
        {"between", QPoint(170, menuHeight + 100)},
        {"Frame1", QPoint(170, menuHeight + 8 + 40)},
        {"Label5", QPoint(8 + 144 + 10, menuHeight + 8 + 16 + 10)},
        {"Label7", QPoint(8 + 8 + 100, menuHeight + 104 + 16 + 20)},
        {"menu", QPoint(300, menuHeight / 2)},
    };
    QWidget *under = form1->childAt(points.value(where));
    QVERIFY(under);
    // The other three places are not named controls, so only the cursor is checked for them.
    if (where != QLatin1String("background") && where != QLatin1String("between") && where != QLatin1String("menu"))
        QCOMPARE(under->objectName(), where);
    // A widget with no cursor of its own reports its parent's. The crosshair of the background
    // would thus show through on frames, labels and menu bar unless an arrow is set for them.
    QCOMPARE(int(under->cursor().shape()), shape);
}

void TestMainWindow::coloursAsDesigned()
{
    QVERIFY(startAndHandOver());
    const QWidget *client = control<CaptionFrame>("Frame1")->parentWidget();
    // The points below are logical pixels used directly as image pixels, which agrees at a device
    // pixel ratio of 1.
    const QImage window = form1->grab().toImage();
    const int top = client->y();
    const QColor darkBlue(0, 0, 0xC0);
    // &H00BBGGRR: the window is dark blue, not dark red.
    QCOMPARE(window.pixelColor(3, top + 100), darkBlue);
    // Frame1 covers 8 to 96 down the client area, so the point at 88 is still inside it.
    QCOMPARE(window.pixelColor(8 + 160, top + 8 + 80), QColor(Qt::black)); // inside Frame1
    QCOMPARE(window.pixelColor(8 + 160, top + 104 + 85), darkBlue);      // inside Frame2, below Label7
    QCOMPARE(window.pixelColor(8 + 144 + 30, top + 8 + 16 + 18), QColor(0xFF, 0xFF, 0xC0)); // in Label5

    const auto text = [&](const char *name) { return control<QLabel>(name)->palette().color(QPalette::WindowText); };
    QCOMPARE(text("Label5"), QColor(0x00, 0x40, 0x00));
    QCOMPARE(text("Label2"), QColor(0xC0, 0x00, 0xC0));
    QCOMPARE(text("Label1"), QColor(0x00, 0x00, 0xC0));
    QCOMPARE(text("Label7"), QColor(0x00, 0xFF, 0x00));
    QCOMPARE(text("Label4"), QColor(0xFF, 0xFF, 0x00));
    // The back of Label4 is the platform's button-text colour.
    QCOMPARE(control<QLabel>("Label4")->palette().color(QPalette::Window),
             QApplication::palette("QPushButton").color(QPalette::ButtonText));
    QCOMPARE(control<CaptionFrame>("Frame1")->palette().color(QPalette::WindowText), QColor(Qt::white));
}

void TestMainWindow::noVisibleControlTakesTheFocus()
{
    QVERIFY(startAndHandOver());
    for (QWidget *widget : form1->findChildren<QWidget *>()) {
        // The hidden text fields may keep their focus policy, as no Tab or click can reach them;
        // the menu bar and menus handle the keyboard in their own way.
        if (!widget->isVisibleTo(form1) || qobject_cast<QMenuBar *>(widget) || qobject_cast<QMenu *>(widget))
            continue;
        QVERIFY2(widget->focusPolicy() == Qt::NoFocus, qPrintable(widget->objectName()));
    }
    // Shown and active, the window gives the keyboard focus to none of its controls.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(!focus || focus == form1, qPrintable(focus ? focus->objectName() : QString()));
}

// A null text means that the control is measured with the caption it already has; otherwise the
// text is set first.
void TestMainWindow::captionsFitTheirControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label4's caption") << "Label4" << QString();
    QTest::newRow("Label3's caption") << "Label3" << QString();
    QTest::newRow("Label6's caption, with the descender of д") << "Label6" << QString();
    QTest::newRow("Label7's design text") << "Label7" << QString();
    QTest::newRow("Label5 holds the widest guess, 100") << "Label5" << "100";
    QTest::newRow("Label5 holds a guess of 99.5") << "Label5" << "99.5";
    QTest::newRow("Label1 holds Больше") << "Label1" << "Больше";
    QTest::newRow("Label1 holds Меньше") << "Label1" << "Меньше";
    QTest::newRow("Label2 holds 7") << "Label2" << "7";
    QTest::newRow("Frame1's caption") << "Frame1" << QString();
    QTest::newRow("Frame2's caption") << "Frame2" << QString();
}

void TestMainWindow::captionsFitTheirControls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    form1 = runtime->load<Form1>();
    // The window is never shown here, so the style and final fonts have to be applied explicitly
    // before anything is measured.
    form1->ensurePolished();

    if (auto *frame = form1->findChild<CaptionFrame *>(name)) {
        // The caption and the gap it makes in the top line lie inside the frame, above its controls.
        const TextInk ink = inkOf(frame->font(), frame->caption(), frame->width(), false);
        QVERIFY(ink.lines == 1);
        // The ink is measured from the text's own origin; this moves it to where the frame draws
        // its caption, in the frame's coordinates.
        const QRect caption = ink.ink.translated(frame->captionRect().topLeft());
        QVERIFY2(frame->rect().contains(frame->captionGap()), qPrintable(name));
        // The gap must reach beyond the last letter, or the frame's top line would touch the
        // caption.
        QVERIFY2(caption.right() < frame->captionGap().right(), qPrintable(name));
        // Only direct children have a y that counts from the frame's top, as the caption's does.
        for (QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisibleTo(frame))
                QVERIFY2(caption.bottom() < child->y(), qPrintable(child->objectName()));
        }
        return;
    }
    auto *label = form1->findChild<QLabel *>(name);
    QVERIFY(label);
    // Tests for null and not for empty, as the table uses QString() as its "leave it alone" mark.
    if (!text.isNull())
        label->setText(text);
    const TextInk ink = inkOf(*label);
    QVERIFY(ink.lines >= 1);
    QVERIFY2(fitsIn(ink, label->contentsRect().size()),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4 in %5x%6")
                            .arg(ink.ink.x()).arg(ink.ink.y()).arg(ink.ink.width()).arg(ink.ink.height())
                            .arg(label->contentsRect().width()).arg(label->contentsRect().height())));
}

void TestMainWindow::everySayingFitsTheSayingField_data()
{
    QTest::addColumn<int>("row");
    // Rows are numbered from 1, so the last one is rowCount itself.
    for (int row = 1; row <= Sayings::rowCount; ++row)
        QTest::addRow("saying %d", row) << row;
}

void TestMainWindow::everySayingFitsTheSayingField()
{
    QFETCH(int, row);
    if (!form1)
        form1 = runtime->load<Form1>();
    // Set through the window's own method, so the field is measured with the font, width and
    // wrapping it has in play.
    form1->setLabel7(Sayings::row(row));
    const QLabel *label7 = control<QLabel>("Label7");
    const TextInk ink = inkOf(*label7);
    QVERIFY2(fitsIn(ink, label7->contentsRect().size()),
             qPrintable(QStringLiteral("%1 lines, ink to %2,%3 in %4x%5")
                            .arg(ink.lines).arg(ink.ink.right()).arg(ink.ink.bottom())
                            .arg(label7->contentsRect().width()).arg(label7->contentsRect().height())));
}

void TestMainWindow::fitMeasureAgreesWithWhatTheLabelPaints()
{
    // The measure of the fit tests against a label's own painting: in a label tall and wide
    // enough to cut nothing, the painted pixels lie inside the measured ink and reach its bottom.
    form1 = runtime->load<Form1>();
    const QLabel *label7 = control<QLabel>("Label7");
    for (const QString &text : {label7Design, Sayings::row(93), Sayings::row(49)}) {
        // A copy of Label7 with the same font, wrapping and alignment, but room to spare, so that
        // text too large for the real field would still be painted whole.
        QLabel twin;
        twin.setFont(label7->font());
        twin.setTextFormat(Qt::PlainText);
        twin.setWordWrap(true);
        twin.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        twin.setMargin(0);
        twin.setIndent(0);
        // The same width for the text, room to spare right of it and below.
        twin.setContentsMargins(0, 0, 40, 0);
        // The 40 extra pixels of width are taken up by the right margin, so the lines break
        // exactly as in Label7.
        twin.resize(label7->width() + 40, label7->height() + 40);
        twin.setText(text);
        QPalette palette = twin.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        twin.setPalette(palette);
        twin.setAutoFillBackground(true);

        const QImage image = twin.grab().toImage();
        QRect painted;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Anything not pure white counts as ink, including the pale edge pixels of
                // smoothed glyphs.
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    painted = painted.united(QRect(x, y, 1, 1));
            }
        }
        const TextInk ink = inkOf(label7->font(), text, label7->width());
        QVERIFY2(ink.ink.contains(painted), qPrintable(text));
        // Containment alone would also accept a measure that is far too large; the equal bottom
        // edge shows that the measured height is exact.
        QCOMPARE(painted.bottom(), ink.ink.bottom());
    }
}

// Supplies main() with an application object. The moc file is included below because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
