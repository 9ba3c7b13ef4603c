// SPDX-License-Identifier: MIT
#include "windowfixture.h"
#include "generated/appinfo.h"
#include "platform/design.h"
#include "platform/drawinglayer.h"
#include "platform/fonts.h"
#include "platform/runtime.h"
#include "windows/form1.h"
#include "windows/form3.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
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

// What the splash window paints itself, under its controls: its drawing.
QImage drawingOf(QWidget *splash)
{
    QImage image(splash->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    splash->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// A timer of the splash window, found by its design name, runs out once.
void fire(Form3 *splash, const char *timer)
{
    QMetaObject::invokeMethod(control<QTimer>(splash, timer), "timeout");
}

// The drawing the splash window should show: a drawing layer of the window's client area
// (6090 x 2070 twips), back colour and font, given the calls the ticks should make.
class ExpectedDrawing
{
public:
    ExpectedDrawing()
        : layer(surface, QSize(6090, 2070), Design::colour(Design::menuTextColour),
                Fonts::design(Design::Font{Fonts::msSansSerif, 12, Fonts::normal, true}))
    {
        surface.resize(406, 138);
    }

    // The version text as Timer4 prints it: white, 12 points, in the window's face.
    QImage version(int x, int y)
    {
        layer.clear();
        layer.setCurrentPosition(x, y);
        layer.setFontFace(QString());
        layer.setFontSize(12);
        layer.setTransparentBackground(true);
        layer.setForeColour(16777215);
        layer.print(QStringLiteral("Версия 4.3"));
        return image();
    }

    // The drawing as a window paints it.
    QImage image() const
    {
        QImage image(surface.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        layer.paint(painter, image.rect());
        return image;
    }

    QWidget surface;
    DrawingLayer layer;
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
    Form3 *showStillSplash();
    QPushButton *button(Form3 *splash) { return splash->findChild<QPushButton *>(QStringLiteral("Command1")); }

    // The next values the random generator hands out.
    void draws(const QList<float> &values)
    {
        random.values.clear();
        random.values.append(values);
    }

    WindowFixture fixture;
    EventLog &log = fixture.log;
    ScriptedRandom &random = fixture.random;
    std::unique_ptr<Runtime> &runtime = fixture.runtime;
};

void TestSplash::init()
{
    fixture.start();
    random.logsDraws = true;
}

void TestSplash::cleanup()
{
    fixture.stop();
}

// As at start: the main window loaded and hidden, the splash window shown.
Form3 *TestSplash::showSplash()
{
    runtime->load<Form1>();
    return runtime->show<Form3>();
}

// The splash window with its timers stopped, so that the test alone makes them tick. They are
// stopped as the window is shown, before any event loop runs: a platform may deliver events while
// a window comes up (Windows does), and a tick then would leave its drawing on the window.
Form3 *TestSplash::showStillSplash()
{
    class TimerStopper final : public QObject
    {
    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show) {
                if (auto *splash = qobject_cast<Form3 *>(watched)) {
                    for (QTimer *timer : timersOf(splash))
                        timer->stop();
                }
            }
            return false;
        }
    } stopper;
    qApp->installEventFilter(&stopper);
    Form3 *splash = showSplash();
    qApp->removeEventFilter(&stopper);
    for (QTimer *timer : timersOf(splash)) {
        if (timer->isActive())
            QTest::qFail("a timer of the splash window is still running", __FILE__, __LINE__);
    }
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
        fire(splash, "Timer2");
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
    const QImage drawing = drawingOf(splash);
    QStringList captions;
    for (int tick = 1; tick <= 25; ++tick) {
        fire(splash, "Timer2");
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
    QVERIFY(log.entries.isEmpty()); // no random values
    QCOMPARE(drawingOf(splash), drawing); // no drawing
}

void TestSplash::versionTextBouncesThroughBothTables()
{
    Form3 *splash = showStillSplash();
    ExpectedDrawing expected;
    // The drawing after each tick, from tick 1.
    QList<QImage> shots;
    for (int tick = 1; tick <= 96; ++tick) {
        fire(splash, "Timer4");
        shots.append(drawingOf(splash));
        QVERIFY2(shots.last() == expected.version(expectedVersionX(tick), expectedVersionY(tick)),
                 qPrintable(QStringLiteral("tick %1 did not print at %2, %3").arg(tick).arg(expectedVersionX(tick)).arg(expectedVersionY(tick))));
    }
    // The far ends twice in a row, the near ends once, the start value 500 not before tick 31.
    const auto printedAt = [&](int tick, int x, int y) { return shots[tick - 1] == expected.version(x, y); };
    QVERIFY(printedAt(15, expectedVersionX(15), 1250));
    QVERIFY(printedAt(16, expectedVersionX(16), 1250));
    QVERIFY(printedAt(31, expectedVersionX(31), 500));
    QVERIFY(printedAt(32, expectedVersionX(32), 550));
    QVERIFY(printedAt(47, 4750, expectedVersionY(47)));
    QVERIFY(printedAt(48, 4750, expectedVersionY(48)));
    QVERIFY(printedAt(95, 50, expectedVersionY(95)));
    QVERIFY(printedAt(96, 150, expectedVersionY(96)));
    for (int tick = 1; tick < 31; ++tick)
        QVERIFY(!printedAt(tick, expectedVersionX(tick), 500));
}

void TestSplash::versionTickClearsThenPrintsInWhite()
{
    Form3 *splash = showStillSplash();
    // Something for the tick to wipe: a circle in the middle of the window, a point near its top.
    draws({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.01f});
    fire(splash, "Timer1");
    ExpectedDrawing expected;
    QVERIFY(drawingOf(splash) != expected.image());
    log.entries.clear();

    fire(splash, "Timer4");
    QCOMPARE(log.entries, QStringList()); // no random values
    expected.layer.clear();
    expected.layer.setCurrentPosition(150, 550);
    expected.layer.setFontFace(QString());
    expected.layer.setFontSize(12);
    expected.layer.setTransparentBackground(true);
    expected.layer.setForeColour(16777215);
    expected.layer.print(QStringLiteral("Версия 4.3"));
    QCOMPARE(drawingOf(splash), expected.image());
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
    Form3 *splash = showStillSplash();
    // A dark blue circle under the title, which a transparent print leaves to show between the
    // letters; the point in the top-left corner.
    draws({0.3f, 0.1f, 0.5f, 0.5f, 0.0f, 0.0f});
    fire(splash, "Timer1");
    log.entries.clear();

    draws({value});
    fire(splash, "Timer3");
    QCOMPARE(log.entries, (QStringList{QStringLiteral("reseed"), QStringLiteral("next")}));
    ExpectedDrawing expected;
    expected.layer.circle(2100, 300, 50, 8388608);
    expected.layer.point(0, 0, 16777215);
    expected.layer.setCurrentPosition(1500, 100);
    expected.layer.setFontFace(QString());
    expected.layer.setFontSize(18);
    expected.layer.setTransparentBackground(true);
    expected.layer.setForeColour(colour);
    expected.layer.print(QStringLiteral("Игра 'Брамбуля'"));
    QCOMPARE(drawingOf(splash), expected.image());
}

void TestSplash::circleTickTakesItsValuesInOrder()
{
    Form3 *splash = showStillSplash();
    draws({0.5f, 0.25f, 0.75f, 0.125f, 0.5f, 0.0625f});
    fire(splash, "Timer1");
    // Centre x by 7000, centre y by 3000, radius by 100, colour by 16777215 (2097151.875,
    // rounded); then the point, both by 6000, in white.
    QCOMPARE(log.entries, (QStringList{QStringLiteral("reseed"),
                                       QStringLiteral("next"),
                                       QStringLiteral("next"),
                                       QStringLiteral("next"),
                                       QStringLiteral("next"),
                                       QStringLiteral("reseed"),
                                       QStringLiteral("next"),
                                       QStringLiteral("next")}));
    ExpectedDrawing expected;
    expected.layer.circle(3500, 750, 75, 2097152);
    expected.layer.point(3000, 375, 16777215);
    QCOMPARE(drawingOf(splash), expected.image());

    // Every tick draws one circle and one point, nothing more: ten ticks, each with its own
    // circle and point along the window.
    log.entries.clear();
    QList<float> values;
    for (int tick = 0; tick < 10; ++tick) {
        const float along = 0.05f + 0.09f * float(tick);
        const QList<float> drawn{along, 0.4f, 0.3f, 0.5f, along, 0.02f};
        values.append(drawn);
        expected.layer.circle(drawn[0] * 7000.0f, drawn[1] * 3000.0f, drawn[2] * 100.0f, 8388608);
        expected.layer.point(drawn[4] * 6000.0f, drawn[5] * 6000.0f, 16777215);
    }
    draws(values);
    for (int tick = 0; tick < 10; ++tick)
        fire(splash, "Timer1");
    QCOMPARE(log.entries.filter(QStringLiteral("reseed")).size(), 2 * 10);
    QCOMPARE(log.entries.size(), 10 * 8);
    QCOMPARE(drawingOf(splash), expected.image());
}

void TestSplash::realWindowPaintsTheDrawingWhereItBelongs()
{
    Form3 *splash = showStillSplash();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    const QColor back = Design::colour(Design::menuTextColour);

    fire(splash, "Timer4"); // version at 150, 550 twips: pixel 10, 36
    draws({0.75f}); // 12582911 = &H00BFFFFF
    fire(splash, "Timer3"); // title at 1500, 100 twips: pixel 100, 6
    // Circle at 4375, 750 (pixel 291, 50), radius 75 twips (5 pixels), colour 8388608 = &H00800000;
    // point at 5625, 375 (pixel 375, 25).
    draws({0.625f, 0.25f, 0.75f, 0.5f, 0.9375f, 0.0625f});
    fire(splash, "Timer1");
    // A point under Label1 (pixel 100, 112) is drawn, but the label covers it.
    draws({0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.28125f});
    fire(splash, "Timer1");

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
    fire(splash, "Timer4"); // 250, 600 twips: pixel 16, 40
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
        fire(splash, "Timer2");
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
