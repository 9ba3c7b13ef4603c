// SPDX-License-Identifier: MIT
#include "windows/form3.h"

#include "generated/appinfo.h"
#include "platform/controls.h"
#include "platform/design.h"
#include "platform/fonts.h"
#include "windows/form1.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>

#include <algorithm>

namespace {

// Design values: twips, relative to the window's top-left corner; colours &H00BBGGRR. With no
// border, the window is all client area, centred on the screen.
namespace design {
using Design::Control;

constexpr quint32 lightRed = 0x008080FF;
constexpr quint32 lightBlue = 0x00FFC0C0;

// No frame and no title bar, so the caption is never seen; a splash window has no task-bar button
// either, and on X11 the window manager is told it is a splash screen. The splash type alone does
// not keep it off Windows' task bar, so it asks for that as the about window does.
const Design::Window window{.name = "Form3", .caption = QStringLiteral("Form3"),
                            .flags = Qt::SplashScreen | Qt::FramelessWindowHint,
                            .clientArea = {0, 0, 6090, 2070}, .placement = Design::Placement::Centred, .fixedSize = true,
                            .icon = false, .back = Design::menuTextColour,
                            .font = Design::Font{Fonts::msSansSerif, 12, Fonts::normal, true},
                            .taskBarButton = false};
const Control Label2{.name = "Label2", .geometry = {120, 1200, 3135, 255}, .caption = QStringLiteral("Более 120 приколов..."),
                     .back = *window.back, .fore = lightRed, .font = Design::Font{Fonts::verdana, 12, Fonts::bold, true},
                     .toolTip = QStringLiteral("Чтобы увидеть прикол, нужно выйграть")};
// 45 twips wider than the window: cut at the right.
const Control Label1{.name = "Label1", .geometry = {0, 1560, 6135, 375},
                     .caption = QStringLiteral(" Пишите: ") + QLatin1String(AppInfo::email) + QStringLiteral(" -->"),
                     .back = lightBlue, .font = Design::Font{Fonts::courierNew, 14.25, Fonts::bold, true},
                     .toolTip = QStringLiteral("По всем вопросам пишите автору...")};
// Over the right end of Label1; its caption comes from Timer2.
const Control Command1{.name = "Command1", .geometry = {4560, 1560, 1455, 375}, .back = lightBlue,
                       .font = Design::Font{Fonts::msSansSerif, 8.25}, .toolTip = QStringLiteral("Начало игры")};
} // namespace design

constexpr qint32 white = 0x00FFFFFF;

// The largest random colour, &H00FFFFFF.
constexpr double colourRange = 16777215.0;

// One tick of the version text along one axis: a step forward while the direction is 1, back while
// it is 0, turning at the far and the near end.
void stepVersionText(qint16 &position, qint16 &direction, int step, int farEnd, int nearEnd)
{
    if (direction == 1) {
        position += step;
        if (position >= farEnd)
            direction = 0;
    }
    if (direction == 0) {
        position -= step;
        if (position <= nearEnd)
            direction = 1;
    }
}

} // namespace

Form3::Form3(Runtime &runtime)
    : Form(runtime)
    , drawing(*this, QSize(design::window.clientArea.width, design::window.clientArea.height),
            Design::colour(*design::window.back), Fonts::design(*design::window.font))
{
    Controls::setUpWindow(this, design::window);
    // The drawing layer covers the whole client area.
    setAttribute(Qt::WA_OpaquePaintEvent);

    Label2 = Controls::label(this, design::Label2);
    // The design height is a little short for the letters that reach below the line in the
    // stand-in font; the label grows downwards (there is room above Label1) rather than cut them.
    const QFontMetrics label2Metrics(Label2->font());
    Label2->resize(std::max(Label2->width(), label2Metrics.horizontalAdvance(Label2->text())),
                   std::max(Label2->height(), label2Metrics.height()));

    Label1 = Controls::label(this, design::Label1);

    // Created after Label1, so it lies above it. A graphical button, so that its back colour shows.
    Command1 = Controls::button(this, design::Command1);
    Controls::makeGraphical(Command1);
    // The only control that takes the focus.
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);

    // The timers run from the load until the window is unloaded.
    const struct
    {
        QTimer &timer;
        const char *name;
        int intervalMs;
        void (Form3::*handler)();
    } timers[] = {
        {Timer1, "Timer1", 1, &Form3::Timer1_Timer},
        {Timer2, "Timer2", 200, &Form3::Timer2_Timer},
        {Timer3, "Timer3", 300, &Form3::Timer3_Timer},
        {Timer4, "Timer4", 1000, &Form3::Timer4_Timer},
    };
    for (const auto &entry : timers) {
        entry.timer.setObjectName(QLatin1String(entry.name));
        entry.timer.setInterval(entry.intervalMs);
        connect(&entry.timer, &QTimer::timeout, this, entry.handler);
    }
    // Without this a 1 ms timer may be put off to fit a coarser schedule.
    Timer1.setTimerType(Qt::PreciseTimer);
    for (const auto &entry : timers)
        entry.timer.start();

}

void Form3::Form_Load()
{
    versionX = 50;
    dirX = 1;
    versionY = 500;
    dirY = 1;
}

void Form3::Command1_Click()
{
    // Unloading the splash window stops its timers at once: no tick may come between this and
    // the window's deferred deletion.
    stopTimers();
    runtime.unload(this);
    if (Form1 *main = runtime.loaded<Form1>())
        main->setVisible(true);
}

void Form3::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager (Alt+F4, a close command) rather than by the button: the main
    // window is still hidden, and would keep an invisible program running. Everything goes.
    event->accept();
    stopTimers();
    runtime.unloadAll();
}

void Form3::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    drawing.paint(painter, event->rect());
}

void Form3::stopTimers()
{
    for (QTimer *timer : {&Timer1, &Timer2, &Timer3, &Timer4})
        timer->stop();
}

// A random circle, and a white point at a random place. Both range beyond the window, whose
// edges cut them off.
void Form3::Timer1_Timer()
{
    RandomSource &random = runtime.random();
    random.reseed();
    // One statement per value: the order in which they are drawn is part of the picture.
    const float x = random.next() * 7000.0f;
    const float y = random.next() * 3000.0f;
    const float radius = random.next() * 100.0f;
    const double colour = double(random.next()) * colourRange;
    drawing.circle(x, y, radius, roundColour(colour));

    random.reseed();
    const float pointX = random.next() * 6000.0f;
    const float pointY = random.next() * 6000.0f;
    drawing.point(pointX, pointY, white);
}

// Spells "Играть" on the button a letter a tick and takes it back: twelve ticks a round, the
// first of them with an empty caption.
void Form3::Timer2_Timer()
{
    static const QString captions[] = {
        QString(),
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
        QStringLiteral("И"),
    };
    ++captionTick;
    Command1->setText(captions[captionTick - 1]);
    if (captionTick == 12)
        captionTick = 0;
}

// The title, always in the same place, in a new colour over the previous ones.
void Form3::Timer3_Timer()
{
    RandomSource &random = runtime.random();
    random.reseed();
    const double colour = double(random.next()) * colourRange;
    drawing.setCurrentPosition(1500, 100);
    // No face of its own: the text is printed in the window's face.
    drawing.setFontFace(QString());
    drawing.setFontSize(18);
    drawing.setTransparentBackground(true);
    drawing.setForeColour(roundColour(colour));
    drawing.print(QStringLiteral("Игра 'Брамбуля'"));
}

// Wipes the drawing and prints the version a step further along. Each direction is tested
// twice in a row, so a turn at the far end takes back that tick's step (the far value is printed
// twice), while a turn at the near end comes a tick late (the near value is printed once).
void Form3::Timer4_Timer()
{
    drawing.clear();

    stepVersionText(versionY, dirY, 50, 1300, 500);
    stepVersionText(versionX, dirX, 100, 4800, 100);

    drawing.setCurrentPosition(versionX, versionY);
    drawing.setFontFace(QString());
    drawing.setFontSize(12);
    drawing.setTransparentBackground(true);
    drawing.setForeColour(white);
    drawing.print(QStringLiteral("Версия 4.3"));
}
