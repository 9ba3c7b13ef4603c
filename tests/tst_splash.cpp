// SPDX-License-Identifier: MIT
#include "fakes.h"
#include "generated/appinfo.h"
#include "platform/design.h"
#include "platform/drawinglayer.h"
#include "platform/runtime.h"
#include "windows/form1.h"
#include "windows/form3.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Hands out queued values (0 once they run out) and logs every reseed and every value taken, so
// that a test sees in which order a tick asks for them.
class LoggedRandom final : public RandomSource
{
public:
    explicit LoggedRandom(EventLog &log)
        : m_log(log)
    {
    }

    QList<float> values;

    void reseed() override { m_log.add(QStringLiteral("reseed")); }
    float next() override
    {
        m_log.add(QStringLiteral("next"));
        return values.isEmpty() ? 0.0f : values.takeFirst();
    }

private:
    EventLog &m_log;
};

// Logs the drawing calls instead of drawing.
class RecordingDrawing final : public Drawing
{
public:
    explicit RecordingDrawing(EventLog &log)
        : m_log(log)
    {
    }

    // Where each print happened, in twips.
    QList<QPointF> printedAt;

    void clear() override { m_log.add(QStringLiteral("clear")); }
    void circle(float x, float y, float radius, qint32 colour) override
    {
        m_log.add(QStringLiteral("circle(%1,%2,%3,%4)").arg(x).arg(y).arg(radius).arg(colour));
    }
    void point(float x, float y, qint32 colour) override
    {
        m_log.add(QStringLiteral("point(%1,%2,%3)").arg(x).arg(y).arg(colour));
    }
    void setCurrentPosition(float x, float y) override
    {
        m_position = QPointF(x, y);
        m_log.add(QStringLiteral("position(%1,%2)").arg(x).arg(y));
    }
    void setFontFace(const QString &face) override { m_log.add(QStringLiteral("face(%1)").arg(face)); }
    void setFontSize(float points) override { m_log.add(QStringLiteral("size(%1)").arg(points)); }
    void setTransparentBackground(bool on) override
    {
        m_log.add(on ? QStringLiteral("transparent(on)") : QStringLiteral("transparent(off)"));
    }
    void setForeColour(qint32 colour) override { m_log.add(QStringLiteral("fore(%1)").arg(colour)); }
    void print(const QString &text) override
    {
        printedAt.append(m_position);
        m_log.add(QStringLiteral("print(%1)").arg(text));
    }

private:
    EventLog &m_log;
    QPointF m_position;
};

QList<QTimer *> timersOf(Form3 *splash)
{
    QList<QTimer *> timers;
    for (const char *name : {"Timer1", "Timer2", "Timer3", "Timer4"})
        timers.append(splash->findChild<QTimer *>(QLatin1String(name)));
    return timers;
}

// Where the version text is printed at Timer4 tick n (from 1). Down the window 50 twips a tick
// from 550 to 1250, 1250 once more, back up to 500: 31 ticks a round. Across it 100 a tick from
// 150 to 4750, 4750 once more, back to 50: 95 ticks a round.
int expectedVersionY(int tick)
{
    const int t = (tick - 1) % 31 + 1;
    if (t <= 15)
        return 500 + 50 * t;
    if (t == 16)
        return 1250;
    return 1250 - 50 * (t - 16);
}

int expectedVersionX(int tick)
{
    const int t = (tick - 1) % 95 + 1;
    if (t <= 47)
        return 50 + 100 * t;
    if (t == 48)
        return 4750;
    return 4750 - 100 * (t - 48);
}

// Records, when the main window is shown, whether the splash window was still there.
class ShowWatcher : public QObject
{
public:
    ShowWatcher(Runtime &runtime, QPointer<Form3> splash)
        : m_runtime(runtime)
        , m_splash(splash)
    {
    }

    int shows = 0;
    bool splashLoadedAtShow = false;
    bool splashVisibleAtShow = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ++shows;
            splashLoadedAtShow = m_runtime.loaded<Form3>() != nullptr;
            splashVisibleAtShow = m_splash && m_splash->isVisible();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Runtime &m_runtime;
    QPointer<Form3> m_splash;
};

QColor colourAt(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

bool holdsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsABorderlessStripInTheMiddleOfTheScreen();
    void onlyTheButtonTakesTheFocus();
    void addressLineEndsLeftOfTheButton();
    void noTextIsCut();
    void buttonShowsItsBackColour();
    void animationRunsFromTheLoad();

    void captionSpellsTheWordOverTwentyFiveTicks();
    void versionTextBouncesThroughBothTables();
    void versionTickClearsThenPrintsInWhite();
    void titleTickPrintsInANewColour_data();
    void titleTickPrintsInANewColour();
    void circleTickTakesItsValuesInOrder();

    void realWindowPaintsTheDrawingWhereItBelongs();

    void handOffShowsTheMainWindowAfterTheSplashHasGone_data();
    void handOffShowsTheMainWindowAfterTheSplashHasGone();
    void noTickAfterTheHandOff();
    void closingTheSplashOtherwiseEndsTheProgram();

private:
    Form3 *showSplash();
    Form3 *showStillSplash(RecordingDrawing *recorder = nullptr);
    QPushButton *button(Form3 *splash) { return splash->findChild<QPushButton *>(QStringLiteral("Command1")); }

    EventLog log;
    ScriptedDialogs dialogs{log};
    std::unique_ptr<LoggedRandom> random;
    ScriptedClock clock;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<RecordingDrawing> recorder;
};

void TestSplash::init()
{
    log.entries.clear();
    random = std::make_unique<LoggedRandom>(log);
    runtime = std::make_unique<Runtime>(dialogs, *random, clock);
    recorder = std::make_unique<RecordingDrawing>(log);
}

void TestSplash::cleanup()
{
    runtime.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// As at start: the main window loaded and hidden, the splash window shown.
Form3 *TestSplash::showSplash()
{
    runtime->load<Form1>();
    return runtime->show<Form3>();
}

// The splash window with its timers stopped, so that the test alone drives the handlers.
Form3 *TestSplash::showStillSplash(RecordingDrawing *drawing)
{
    Form3 *splash = showSplash();
    for (QTimer *timer : timersOf(splash))
        timer->stop();
    if (drawing)
        splash->drawOn(*drawing);
    log.entries.clear();
    return splash;
}

void TestSplash::windowIsABorderlessStripInTheMiddleOfTheScreen()
{
    Form3 *splash = showSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QCOMPARE(splash->windowType(), Qt::SplashScreen);
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash->size(), QSize(406, 138));
    QCOMPARE(splash->minimumSize(), splash->maximumSize());
    QCOMPARE(splash->frameGeometry(), splash->geometry());
    const QRect screen = splash->screen()->geometry();
    QVERIFY(std::abs(splash->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(std::abs(splash->geometry().center().y() - screen.center().y()) <= 1);
    QVERIFY(splash->windowIcon().isNull());
    QCOMPARE(splash->windowTitle(), QStringLiteral("Form3"));
    // The back colour is the menu-text colour, where nothing is drawn yet.
    const QImage shown = splash->grab().toImage();
    QCOMPARE(colourAt(shown, 380, 10), Design::colour(Design::menuTextColour));
}

void TestSplash::onlyTheButtonTakesTheFocus()
{
    Form3 *splash = showSplash();
    const auto children = splash->findChildren<QWidget *>();
    QCOMPARE(children.size(), 3);
    for (QWidget *child : children) {
        if (child == button(splash))
            QVERIFY(child->focusPolicy() & Qt::TabFocus);
        else
            QVERIFY2(child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));
    }
    QCOMPARE(splash->focusWidget(), button(splash));
}

void TestSplash::addressLineEndsLeftOfTheButton()
{
    Form3 *splash = showSplash();
    auto *label1 = splash->findChild<QLabel *>(QStringLiteral("Label1"));
    QPushButton *command1 = button(splash);
    QVERIFY(label1);
    const QString caption = QStringLiteral(" Пишите: ") + QLatin1String(AppInfo::email) + QStringLiteral(" -->");
    QCOMPARE(label1->text(), caption);
    // In its own fixed-pitch font the whole caption, arrow included, ends left of the button
    // (x = 4560 twips).
    const QFontMetrics metrics(label1->font());
    QCOMPARE(command1->x(), 304);
    QVERIFY2(label1->x() + metrics.horizontalAdvance(caption) <= command1->x(),
             qPrintable(QString::number(metrics.horizontalAdvance(caption))));
    QVERIFY(label1->x() + metrics.boundingRect(caption).right() < command1->x());
    QVERIFY(label1->heightForWidth(label1->width()) <= label1->height());
    // The button lies over the label.
    QCOMPARE(splash->childAt(command1->geometry().center()), command1);
    QCOMPARE(splash->childAt(command1->x() + 2, command1->y() + 2), command1);
}

void TestSplash::noTextIsCut()
{
    Form3 *splash = showStillSplash();
    auto *label2 = splash->findChild<QLabel *>(QStringLiteral("Label2"));
    auto *label1 = splash->findChild<QLabel *>(QStringLiteral("Label1"));
    QCOMPARE(label2->text(), QStringLiteral("Более 120 приколов..."));
    const QFontMetrics metrics(label2->font());
    QVERIFY2(metrics.horizontalAdvance(label2->text()) <= label2->width(), qPrintable(QString::number(label2->width())));
    QVERIFY2(metrics.height() <= label2->height(), qPrintable(QString::number(label2->height())));
    QVERIFY(label2->heightForWidth(label2->width()) <= label2->height()); // one line
    QVERIFY(label2->geometry().bottom() < label1->geometry().top());
    QVERIFY(splash->rect().contains(label2->geometry()));

    // The longest caption the button gets.
    QPushButton *command1 = button(splash);
    for (int tick = 0; tick < 7; ++tick)
        splash->Timer2_Timer();
    QCOMPARE(command1->text(), QStringLiteral("Играть"));
    QStyleOptionButton option;
    option.initFrom(command1);
    option.text = command1->text();
    const QRect contents = command1->style()->subElementRect(QStyle::SE_PushButtonContents, &option, command1);
    const QFontMetrics buttonMetrics(command1->font());
    QVERIFY(buttonMetrics.horizontalAdvance(command1->text()) <= contents.width());
    QVERIFY(buttonMetrics.height() <= contents.height());
}

void TestSplash::buttonShowsItsBackColour()
{
    Form3 *splash = showStillSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QPushButton *command1 = button(splash);
    const QImage face = command1->grab().toImage();
    // The face, away from the raised edge and the caption: light blue, &H00FFC0C0, as it is.
    const QColor lightBlue(0xC0, 0xC0, 0xFF);
    QCOMPARE(face.pixelColor(8, face.height() / 2), lightBlue);
    QCOMPARE(face.pixelColor(face.width() - 9, 6), lightBlue);
}

void TestSplash::animationRunsFromTheLoad()
{
    Form3 *splash = showSplash();
    const QList<QTimer *> timers = timersOf(splash);
    const QList<int> intervals{1, 200, 300, 1000};
    for (int i = 0; i < timers.size(); ++i) {
        QVERIFY(timers[i]);
        QVERIFY(timers[i]->isActive());
        QCOMPARE(timers[i]->interval(), intervals[i]);
    }
    QCOMPARE(timers[0]->timerType(), Qt::PreciseTimer);
    QCOMPARE(button(splash)->text(), QString());
}

void TestSplash::captionSpellsTheWordOverTwentyFiveTicks()
{
    Form3 *splash = showStillSplash();
    QStringList captions;
    for (int tick = 1; tick <= 25; ++tick) {
        splash->Timer2_Timer();
        captions.append(button(splash)->text());
    }
    const QStringList round{QString(),
                            QStringLiteral("И"),
                            QStringLiteral("Иг"),
                            QStringLiteral("Игр"),
                            QStringLiteral("Игра"),
                            QStringLiteral("Играт"),
                            QStringLiteral("Играть"),
                            QStringLiteral("Играт"),
                            QStringLiteral("Игра"),
                            QStringLiteral("Игр"),
                            QStringLiteral("Иг"),
                            QStringLiteral("И")};
    QCOMPARE(captions, round + round + QStringList{QString()});
    QVERIFY(log.entries.isEmpty()); // no random values, no drawing
}

void TestSplash::versionTextBouncesThroughBothTables()
{
    Form3 *splash = showStillSplash(recorder.get());
    for (int tick = 1; tick <= 96; ++tick) {
        splash->Timer4_Timer();
        QCOMPARE(recorder->printedAt.size(), tick);
        const QPointF at = recorder->printedAt.last();
        QVERIFY2(at == QPointF(expectedVersionX(tick), expectedVersionY(tick)),
                 qPrintable(QStringLiteral("tick %1 printed at %2, %3").arg(tick).arg(at.x()).arg(at.y())));
    }
    // The far ends twice in a row, the near ends once, the start value 500 not before tick 31.
    const auto printedY = [&](int tick) { return recorder->printedAt[tick - 1].y(); };
    const auto printedX = [&](int tick) { return recorder->printedAt[tick - 1].x(); };
    QCOMPARE(printedY(15), 1250.0);
    QCOMPARE(printedY(16), 1250.0);
    QCOMPARE(printedY(31), 500.0);
    QCOMPARE(printedY(32), 550.0);
    QCOMPARE(printedX(47), 4750.0);
    QCOMPARE(printedX(48), 4750.0);
    QCOMPARE(printedX(95), 50.0);
    QCOMPARE(printedX(96), 150.0);
    for (int tick = 1; tick < 31; ++tick)
        QVERIFY(printedY(tick) != 500.0);
}

void TestSplash::versionTickClearsThenPrintsInWhite()
{
    Form3 *splash = showStillSplash(recorder.get());
    splash->Timer4_Timer();
    QCOMPARE(log.entries, (QStringList{QStringLiteral("clear"),
                                       QStringLiteral("position(150,550)"),
                                       QStringLiteral("face()"),
                                       QStringLiteral("size(12)"),
                                       QStringLiteral("transparent(on)"),
                                       QStringLiteral("fore(16777215)"),
                                       QStringLiteral("print(Версия 4.3)")}));
}

void TestSplash::titleTickPrintsInANewColour_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<qint32>("colour");
    QTest::newRow("0.5 gives 8388607.5, the half going to the even 8388608") << 0.5f << 8388608;
    QTest::newRow("0.125 gives 2097151.875, rounded up") << 0.125f << 2097152;
    QTest::newRow("0.75 gives 12582911.25, rounded down") << 0.75f << 12582911;
    QTest::newRow("0 gives black") << 0.0f << 0;
    QTest::newRow("the largest value below 1 gives 16777214") << 0.99999994f << 16777214;
}

void TestSplash::titleTickPrintsInANewColour()
{
    QFETCH(float, value);
    QFETCH(qint32, colour);
    Form3 *splash = showStillSplash(recorder.get());
    random->values = {value};
    splash->Timer3_Timer();
    QCOMPARE(log.entries, (QStringList{QStringLiteral("reseed"),
                                       QStringLiteral("next"),
                                       QStringLiteral("position(1500,100)"),
                                       QStringLiteral("face()"),
                                       QStringLiteral("size(18)"),
                                       QStringLiteral("transparent(on)"),
                                       QStringLiteral("fore(%1)").arg(colour),
                                       QStringLiteral("print(Игра 'Брамбуля')")}));
}

void TestSplash::circleTickTakesItsValuesInOrder()
{
    Form3 *splash = showStillSplash(recorder.get());
    random->values = {0.5f, 0.25f, 0.75f, 0.125f, 0.5f, 0.875f};
    splash->Timer1_Timer();
    // Centre x by 7000, centre y by 3000, radius by 100, colour by 16777215 (2097151.875,
    // rounded); then the point, both by 6000, in white.
    QCOMPARE(log.entries, (QStringList{QStringLiteral("reseed"),
                                       QStringLiteral("next"),
                                       QStringLiteral("next"),
                                       QStringLiteral("next"),
                                       QStringLiteral("next"),
                                       QStringLiteral("circle(3500,750,75,2097152)"),
                                       QStringLiteral("reseed"),
                                       QStringLiteral("next"),
                                       QStringLiteral("next"),
                                       QStringLiteral("point(3000,5250,16777215)")}));

    // Every tick draws one circle and one point, nothing more.
    log.entries.clear();
    for (int tick = 0; tick < 10; ++tick)
        splash->Timer1_Timer();
    QCOMPARE(log.entries.filter(QStringLiteral("circle(")).size(), 10);
    QCOMPARE(log.entries.filter(QStringLiteral("point(")).size(), 10);
    QCOMPARE(log.entries.size(), 10 * 10);
}

void TestSplash::realWindowPaintsTheDrawingWhereItBelongs()
{
    Form3 *splash = showStillSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    const QColor back = Design::colour(Design::menuTextColour);

    splash->Timer4_Timer(); // version at 150, 550 twips: pixel 10, 36
    random->values = {0.75f}; // 12582911 = &H00BFFFFF
    splash->Timer3_Timer(); // title at 1500, 100 twips: pixel 100, 6
    // Circle at 4375, 750 (pixel 291, 50), radius 75 twips (5 pixels), colour 8388608 = &H00800000;
    // point at 5625, 375 (pixel 375, 25).
    random->values = {0.625f, 0.25f, 0.75f, 0.5f, 0.9375f, 0.0625f};
    splash->Timer1_Timer();
    // A point under Label1 (pixel 100, 112) is drawn, but the label covers it.
    random->values = {0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.28125f};
    splash->Timer1_Timer();

    QImage shown = splash->grab().toImage();
    const QColor white(255, 255, 255);
    const QColor circleColour(0, 0, 128);
    const QColor titleColour(255, 255, 0xBF);
    QCOMPARE(colourAt(shown, 296, 50), circleColour);
    QCOMPARE(colourAt(shown, 286, 50), circleColour);
    QCOMPARE(colourAt(shown, 291, 45), circleColour);
    QCOMPARE(colourAt(shown, 291, 50), back); // not filled
    QCOMPARE(colourAt(shown, 375, 25), white);
    QVERIFY(holdsColour(shown, QRect(100, 6, 200, 28), titleColour));
    QVERIFY(!holdsColour(shown, QRect(0, 0, 98, 138), titleColour));
    QVERIFY(holdsColour(shown, QRect(10, 36, 90, 18), white));
    QVERIFY(!holdsColour(shown, QRect(0, 0, 9, 100), white));
    QVERIFY(colourAt(shown, 100, 112) != white);

    // The next version tick wipes all of it and prints the version one step along.
    splash->Timer4_Timer(); // 250, 600 twips: pixel 16, 40
    shown = splash->grab().toImage();
    QCOMPARE(colourAt(shown, 296, 50), back);
    QCOMPARE(colourAt(shown, 375, 25), back);
    QVERIFY(!holdsColour(shown, QRect(100, 6, 200, 28), titleColour));
    QVERIFY(holdsColour(shown, QRect(16, 40, 90, 18), white));
    QVERIFY(!holdsColour(shown, QRect(0, 0, 15, 100), white));
}

void TestSplash::handOffShowsTheMainWindowAfterTheSplashHasGone_data()
{
    QTest::addColumn<int>("captionTicks");
    QTest::newRow("caption still empty") << 0;
    QTest::newRow("caption halfway through the word") << 4;
    QTest::newRow("caption the whole word") << 7;
}

void TestSplash::handOffShowsTheMainWindowAfterTheSplashHasGone()
{
    QFETCH(int, captionTicks);
    QSignalSpy ended(runtime.get(), &Runtime::allUnloaded);
    QPointer<Form3> splash = showStillSplash();
    for (int tick = 0; tick < captionTicks; ++tick)
        splash->Timer2_Timer();
    Form1 *main = runtime->loaded<Form1>();
    QVERIFY(main);
    QVERIFY(splash->isVisible());
    QVERIFY(!main->isVisible());

    ShowWatcher watcher(*runtime, splash);
    main->installEventFilter(&watcher);
    QTest::mouseClick(button(splash), Qt::LeftButton);

    QCOMPARE(watcher.shows, 1);
    QVERIFY(!watcher.splashLoadedAtShow);
    QVERIFY(!watcher.splashVisibleAtShow);
    QVERIFY(main->isVisible());
    QVERIFY(!runtime->loaded<Form3>());

    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(splash.isNull());
    QCOMPARE(runtime->loaded<Form1>(), main);
    QCOMPARE(ended.count(), 0);
    main->removeEventFilter(&watcher);
}

void TestSplash::noTickAfterTheHandOff()
{
    QPointer<Form3> splash = showSplash();
    const QList<QTimer *> timers = timersOf(splash);
    QPushButton *command1 = button(splash);
    // Let the animation run a little first.
    QTRY_VERIFY(log.entries.contains(QStringLiteral("reseed")));

    QTest::mouseClick(command1, Qt::LeftButton);
    for (QTimer *timer : timers)
        QVERIFY(!timer->isActive());
    const int entries = log.entries.size();
    // Longer than any of the intervals: a timer still running would have ticked.
    QTest::qWait(1200);
    QCOMPARE(log.entries.size(), entries);
    QVERIFY(splash.isNull());
}

void TestSplash::closingTheSplashOtherwiseEndsTheProgram()
{
    QSignalSpy ended(runtime.get(), &Runtime::allUnloaded);
    QPointer<Form3> splash = showSplash();
    QPointer<Form1> main = runtime->loaded<Form1>();
    QVERIFY(splash->close()); // what the window manager's close and Alt+F4 come to
    QVERIFY(!main->isVisible());
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 1); // once, although two windows went
    QCOMPARE(runtime->loadedCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(splash.isNull());
    QVERIFY(main.isNull());
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
