// SPDX-License-Identifier: MIT
// The floor for the splash window's start-up: a window of the same size and kind, which reports
// the wall-clock time of its first frame on standard error, as the game does under the benchmark,
// and ends. With --text it also shows one line of text in a label: the floor for a window
// that shows text, since Qt sets up its fonts only for such a window.
#include "reports.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_painted) {
            m_painted = true;
            BenchReports::firstPaint(&QCoreApplication::quit);
        }
        QPainter(this).fillRect(rect(), Qt::black);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Window window;
    window.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    window.setFixedSize(406, 138);
    if (app.arguments().contains(QStringLiteral("--text"))) {
        auto *label = new QLabel(QStringLiteral("Более 120 приколов..."), &window);
        label->setFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold, true));
        label->setGeometry(8, 80, 209, 19);
    }
    window.show();
    return app.exec();
}
