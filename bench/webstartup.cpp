// SPDX-License-Identifier: MIT
// Where the start-up time goes in a browser page: the steps the game takes before its splash
// window's first frame, one more per variant, with the time of each (ms since the navigation) on
// standard error. The variant comes from the page's address: ?variant=N.
//   0: a bare window of the splash window's size (as bench_firstpaint);
//   1: the game's application set-up first (its fonts, Qt's Russian texts), then the bare window;
//   2: that, and one line of text in the window, in the splash window's Label2 font;
//   3: the game itself (the main window, loaded hidden, and the splash window).
#include "platform/application.h"
#include "platform/fonts.h"
#include "windows/program.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <emscripten.h>

#include <cstdio>

namespace {

void step(const char *name)
{
    std::fprintf(stderr, "bench step %s %.1f\n", name, emscripten_get_now());
    std::fflush(stderr);
}

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_painted) {
            m_painted = true;
            step("first-paint");
        }
        QPainter(this).fillRect(rect(), Qt::black);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    step("main");
    const int variant = emscripten_run_script_int("Number(new URLSearchParams(location.search).get('variant') || 0)");
    QApplication app(argc, argv);
    step("application");
    if (variant >= 3) {
        static Program program(app);
        step("program");
        return app.exec();
    }
    if (variant >= 1) {
        Application::prepare(app);
        step("prepared");
    }
    static Window window;
    window.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    window.setFixedSize(406, 138);
    if (variant >= 2) {
        auto *label = new QLabel(QStringLiteral("Более 120 приколов..."), &window);
        label->setFont(Fonts::design(Fonts::verdana, 12, Fonts::bold, true));
        label->setGeometry(8, 80, 209, 19);
    }
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.setVisible(true);
    step("shown");
    return app.exec();
}
