// SPDX-License-Identifier: MIT
// The game as bench/run.sh measures it: the program as main.cpp builds it, with the splash window
// watched from outside. Reports on standard error the wall-clock time of the splash window's first
// frame, and once a second (at each Timer4 tick) how many Timer1 ticks have arrived since the load:
//   bench first-paint <ns since the epoch>
//   bench ticks <Timer1 ticks so far> <ns since the load>
// The window's own handlers run first: the probe's connections and event filter come after them.

#include "reports.h"
#include "windows/form3.h"
#include "windows/program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class SplashProbe : public QObject
{
public:
    explicit SplashProbe(QWidget &splash)
    {
        sinceLoad.start();
        QTimer *timer1 = splash.findChild<QTimer *>(QStringLiteral("Timer1"));
        QTimer *timer4 = splash.findChild<QTimer *>(QStringLiteral("Timer4"));
        if (!timer1 || !timer4) {
            std::fprintf(stderr, "bench: the splash window has no Timer1 or Timer4\n");
            std::exit(1);
        }
        connect(timer1, &QTimer::timeout, this, [this] { ++ticks; });
        connect(timer4, &QTimer::timeout, this, &SplashProbe::secondTick);
        splash.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            BenchReports::firstPaint();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void secondTick()
    {
        BenchReports::ticks(ticks, sinceLoad.nsecsElapsed());
    }

    long long ticks = 0;
    QElapsedTimer sinceLoad;
    bool painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Program program(app);
    Form3 *splash = program.runtime().loaded<Form3>();
    if (!splash) {
        std::fprintf(stderr, "bench: the splash window is not loaded\n");
        return 1;
    }
    SplashProbe probe(*splash);
    return app.exec();
}
