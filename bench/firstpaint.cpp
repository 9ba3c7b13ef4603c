// SPDX-License-Identifier: MIT
// The floor for the splash window's start-up: a window of the same size and kind, which reports
// the wall-clock time of its first frame on standard error, as bench/splashprobe.cpp does for the
// game, and ends. With --text it also shows one line of text in a label: the floor for a window
// that shows text, since Qt sets up its fonts only for such a window. In a browser page it stays
// on: a frame reaches the page's canvas only after the paint, and the benchmark reads it there;
// there the text comes with "text" in the page's address, and its face from the program's
// resources (Qt for WebAssembly brings none), registered first, as the game registers its own.
#include "reports.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#ifdef Q_OS_WASM
#include <QFontDatabase>

#include <emscripten.h>
#endif

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_painted) {
            m_painted = true;
#ifdef Q_OS_WASM
            BenchReports::firstPaint();
#else
            BenchReports::firstPaint(&QCoreApplication::quit);
#endif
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
#ifdef Q_OS_WASM
    const bool text = emscripten_run_script_int("new URLSearchParams(location.search).has('text') ? 1 : 0");
    if (text)
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans-BoldOblique.ttf"));
#else
    const bool text = app.arguments().contains(QStringLiteral("--text"));
#endif
    if (text) {
        auto *label = new QLabel(QStringLiteral("Более 120 приколов..."), &window);
        label->setFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold, true));
        label->setGeometry(8, 80, 209, 19);
        // White on the black, so that a screenshot shows it was drawn.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
    }
    // In the middle of the screen, as the splash window stands; shown at its own size (show()
    // would make it full screen in a browser page).
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.setVisible(true);
    return app.exec();
}
