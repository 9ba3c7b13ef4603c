// SPDX-License-Identifier: MIT
// The floor for the splash window's animation: a window of the same size and kind with a 1 ms
// timer that draws one random circle and one point into an image per tick, the plain Qt way. It
// repaints only when the window system asks. Once a second it reports on standard error how many
// ticks have arrived, as the game does under the benchmark.
#include "reports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

namespace {

class Window : public QWidget
{
public:
    Window()
        : m_image(406, 138, QImage::Format_RGB32)
    {
        m_image.fill(Qt::black);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, &Window::tick);
        m_timer.start();
        m_sinceStart.start();
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_image); }

private:
    void tick()
    {
        QRandomGenerator *random = QRandomGenerator::global();
        QPainter painter(&m_image);
        painter.setPen(QColor::fromRgb(random->generate() & 0xFFFFFF));
        painter.drawEllipse(QPointF(random->bounded(467.0), random->bounded(200.0)), random->bounded(7.0), random->bounded(7.0));
        painter.setPen(Qt::white);
        painter.drawPoint(QPointF(random->bounded(400.0), random->bounded(400.0)));

        ++m_ticks;
        const qint64 elapsed = m_sinceStart.nsecsElapsed();
        if (elapsed >= m_nextReport) {
            BenchReports::ticks(m_ticks, elapsed);
            m_nextReport += 1000000000;
        }
    }

    QImage m_image;
    QTimer m_timer;
    QElapsedTimer m_sinceStart;
    long long m_ticks = 0;
    qint64 m_nextReport = 1000000000;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Window window;
    window.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    window.setFixedSize(406, 138);
    window.show();
    return app.exec();
}
