// SPDX-License-Identifier: MIT
// The floor for the splash window's animation: a window of the same size and kind with a 1 ms
// timer that draws one random circle and one point into an image per tick, the plain Qt way. It
// repaints only when the window system asks. Once a second it reports on standard error how many
// ticks have arrived, as the game does under the benchmark. Built with BENCH_TIMER_SHOWN it also
// shows what it draws, as the splash window does: the changes are gathered and repainted at most
// about 60 times a second.
#include "reports.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegion>
#include <QScreen>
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
        m_repaintTimer.setSingleShot(true);
        m_repaintTimer.setInterval(16);
        connect(&m_repaintTimer, &QTimer::timeout, this, [this] {
            update(m_dirty);
            m_dirty = QRegion();
        });
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, m_image); }

private:
    void tick()
    {
        QRandomGenerator *random = QRandomGenerator::global();
        QPainter painter(&m_image);
        painter.setPen(QColor::fromRgb(random->generate() & 0xFFFFFF));
        const QPointF centre(random->bounded(467.0), random->bounded(200.0));
        const double rx = random->bounded(7.0);
        const double ry = random->bounded(7.0);
        painter.drawEllipse(centre, rx, ry);
        painter.setPen(Qt::white);
        const QPointF point(random->bounded(400.0), random->bounded(400.0));
        painter.drawPoint(point);
#ifdef BENCH_TIMER_SHOWN
        m_dirty += QRectF(centre.x() - rx - 1, centre.y() - ry - 1, 2 * rx + 3, 2 * ry + 3).toAlignedRect();
        m_dirty += QRect(point.toPoint(), QSize(1, 1));
        m_dirty &= m_image.rect();
        if (!m_dirty.isEmpty() && !m_repaintTimer.isActive())
            m_repaintTimer.start();
#endif

        ++m_ticks;
        const qint64 elapsed = m_sinceStart.nsecsElapsed();
        if (elapsed >= m_nextReport) {
            BenchReports::ticks(m_ticks, elapsed);
            m_nextReport += 1000000000;
        }
    }

    QImage m_image;
    QTimer m_timer;
    QTimer m_repaintTimer;
    QRegion m_dirty;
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
    // In the middle of the screen, as the splash window stands; shown at its own size (show()
    // would make it full screen in a browser page).
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.setVisible(true);
    return app.exec();
}
