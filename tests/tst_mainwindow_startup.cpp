// SPDX-License-Identifier: MIT
// The main window's start-up: what the player sees while the splash window is up and once it
// hands over, and when the start time is taken.
#include "mainwindowfixture.h"

#include "platform/captionframe.h"

#include <QLineEdit>

#include <functional>

class TestMainWindowStartUp : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareApplication(); }
    void init() { start(); }
    void cleanup() { stop(); }

    void startUpShowsOnlyTheSplashWindow_data();
    void startUpShowsOnlyTheSplashWindow();
    void startTimeIsTakenAfterTheSplashWindowOpens();
    void mainWindowStaysHiddenBehindTheSplashWindow();
};

void TestMainWindowStartUp::startUpShowsOnlyTheSplashWindow_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("startTime");
    QTest::newRow("start at midnight") << 0 << 0 << 0 << QStringList{"0", "0", "0"};
    QTest::newRow("start at 7:05:09, no leading zeros") << 7 << 5 << 9 << QStringList{"7", "5", "9"};
    QTest::newRow("start at 23:59:58") << 23 << 59 << 58 << QStringList{"23", "59", "58"};
}

void TestMainWindowStartUp::startUpShowsOnlyTheSplashWindow()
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
    QCOMPARE(runtime->loadedCount(), 2);
    QCOMPARE(clock.readings, 1);
    const QStringList held{control<QLineEdit>("Text2")->text(), control<QLineEdit>("Text3")->text(),
                           control<QLineEdit>("Text4")->text()};
    QCOMPARE(held, startTime);
    QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral("0"));
    for (const char *hidden : {"Text1", "Text2", "Text3", "Text4"})
        QVERIFY2(!control<QLineEdit>(hidden)->isVisibleTo(form1), hidden);

    // What the player sees once the splash window hands over.
    QPointer<Form3> watch = splash;
    splash->findChild<QAbstractButton *>(QStringLiteral("Command1"))->click();
    processDeferredDeletes();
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
    std::function<bool()> splashShown;
    QStringList readings;
    QTime timeOfDay() override
    {
        readings << (splashShown() ? QStringLiteral("after the splash") : QStringLiteral("before the splash"));
        return QTime(10, 20, 30);
    }
};

void TestMainWindowStartUp::startTimeIsTakenAfterTheSplashWindowOpens()
{
    WatchingClock watching;
    Runtime watched(dialogs(), random, watching);
    watching.splashShown = [&watched] { return watched.loaded<Form3>() && watched.loaded<Form3>()->isVisible(); };
    watched.load<Form1>();
    QCOMPARE(watching.readings, QStringList{"after the splash"});
}

// The main window is made complete behind the splash window, once that is on the screen: it stays
// hidden and keeps the start time, its stores stay hidden, and the splash window stays the only
// window shown.
void TestMainWindowStartUp::mainWindowStaysHiddenBehindTheSplashWindow()
{
    clock.hours << 7;
    clock.minutes << 5;
    clock.seconds << 9;

    form1 = loadMainWindow<Form1>(*runtime);
    QTest::qWait(50);

    QVERIFY(!form1->isVisible());
    Form3 *splash = runtime->loaded<Form3>();
    QVERIFY(splash && splash->isVisible());
    QCOMPARE(runtime->loadedCount(), 2);
    QCOMPARE(clock.readings, 1);
    const QStringList held{control<QLineEdit>("Text2")->text(), control<QLineEdit>("Text3")->text(),
                           control<QLineEdit>("Text4")->text()};
    QCOMPARE(held, (QStringList{"7", "5", "9"}));
    QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral("0"));
    for (const char *hidden : {"Text1", "Text2", "Text3", "Text4"})
        QVERIFY2(!control<QLineEdit>(hidden)->isVisibleTo(form1), hidden);
    QWidgetList shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown << window;
    }
    QCOMPARE(shown, QWidgetList{splash});
}

QTEST_MAIN(TestMainWindowStartUp)
#include "tst_mainwindow_startup.moc"
