// SPDX-License-Identifier: MIT
#include "windows/form1.h"

#include "core/guessingseries.h"
#include "core/playtime.h"
#include "generated/appinfo.h"
#include "platform/captionframe.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/pictures.h"
#include "services/conversions.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/form5.h"
#include "windows/form6.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

// Design values: twips, relative to the client area of the container (the window or a frame);
// colours &H00BBGGRR, buttonText the platform's button-text colour. The window's client area,
// under its menu bar, has its top-left corner at its design place: the window stands in the
// top-left corner of the screen.
namespace design {
using Design::Control;

constexpr quint32 buttonText = Design::buttonTextColour;
constexpr quint32 black = 0x00000000, white = 0x00FFFFFF, yellow = 0x0000FFFF, green = 0x0000FF00;
constexpr quint32 lightYellow = 0x00C0FFFF, darkGreen = 0x00004000, purple = 0x00C000C0, darkBlue = 0x00C00000;
constexpr quint32 windowBack = darkBlue;

const Design::Font regular{Fonts::msSansSerif, 12};
const Design::Font bold{Fonts::msSansSerif, 12, Fonts::bold};

// A fixed single border: title bar with the system menu, minimise and close, no maximise. On
// Windows the thin fixed frame is Qt's fixed-size dialog frame (no sizing frame, Size greyed in the
// system menu); other window systems take the fixed size alone.
const Design::Window window{.name = "Form1", .caption = AppInfo::title(),
                            .flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                     | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                                     | Qt::MSWindowsFixedSizeDialogHint,
                            .clientArea = {45, 735, 5160, 3000}, .placement = Design::Placement::AtDesignPlace,
                            .fixedSize = true, .icon = true};
// The window's own surface under the menu bar: its back colour and pointer are the window's.
const Control clientArea{.name = "clientArea", .geometry = {0, 0, 5160, 3000}, .back = windowBack};

const Control Frame1{.name = "Frame1", .geometry = {120, 120, 4935, 1335},
                     .caption = QStringLiteral("Угадайте число от 1 до 100 за 7 попыток:"), .back = black, .fore = white};
const Control Label4{.name = "Label4", .geometry = {120, 240, 1935, 255}, .caption = QStringLiteral("Вы ввели число:"),
                     .back = buttonText, .fore = yellow, .font = regular};
const Control Label5{.name = "Label5", .geometry = {2160, 240, 735, 340}, .back = lightYellow, .fore = darkGreen,
                     .font = bold, .border = true, .toolTip = QStringLiteral("Число которое вы ввели")};
const Control Label3{.name = "Label3", .geometry = {3240, 240, 1095, 255}, .caption = QStringLiteral("Попытки:"),
                     .back = buttonText, .fore = green, .font = regular};
const Control Label2{.name = "Label2", .geometry = {4440, 240, 375, 340}, .back = lightYellow, .fore = purple,
                     .font = bold, .border = true, .toolTip = QStringLiteral("Номер попытки")};
const Control Label6{.name = "Label6", .geometry = {120, 840, 2295, 255}, .caption = QStringLiteral("Загаданное число:"),
                     .back = buttonText, .fore = yellow, .font = regular};
const Control Label1{.name = "Label1", .geometry = {2520, 840, 2295, 340}, .back = lightYellow, .fore = darkBlue,
                     .font = bold, .border = true,
                     .toolTip = QStringLiteral("Показывает больше или меньше, чем загаданное число")};

const Control Frame2{.name = "Frame2", .geometry = {120, 1560, 4935, 1335}, .caption = QStringLiteral("Приколы:"),
                     .back = windowBack, .fore = white};
const Control Label7{.name = "Label7", .geometry = {120, 240, 4695, 975},
                     .caption = QStringLiteral("Если вы угадаете число, то увидите прикол. Если снова угадаете, "
                                               "увидите новый прикол и т.д."),
                     .back = darkBlue, .fore = green, .font = bold, .toolTip = QStringLiteral("Здесь появляются приколы...")};

// Hidden text boxes, in the window and in Frame2: stores for values the player never sees.
const Control Text1{.name = "Text1", .geometry = {240, 720, 495, 285}, .caption = QStringLiteral("0"),
                    .toolTip = QStringLiteral("Счетчик выйгрышей")};
const Control Text2{.name = "Text2", .geometry = {4320, 240, 495, 285}, .caption = QStringLiteral("hour")};
const Control Text3{.name = "Text3", .geometry = {4320, 480, 495, 285}, .caption = QStringLiteral("min")};
const Control Text4{.name = "Text4", .geometry = {4320, 720, 495, 285}, .caption = QStringLiteral("sec")};
} // namespace design

// Only the window's own surface shows the crosshair; a frame and what stands in it keep the arrow.
CaptionFrame *frame(QWidget *container, const Design::Control &design)
{
    CaptionFrame *frame = Controls::frame(container, design);
    frame->setCursor(Qt::ArrowCursor);
    return frame;
}

// A hidden text box holds its value where the player can neither see nor edit it.
QLineEdit *hiddenTextBox(QWidget *container, const Design::Control &design)
{
    auto *box = new QLineEdit(design.caption, container);
    Controls::applyDesign(box, design);
    box->setFocusPolicy(Qt::NoFocus);
    box->hide();
    return box;
}

} // namespace

Form1::Form1(Runtime &runtime)
    : Form(runtime)
{
    // Its icon shows only with the window: it comes with the rest, in completeWindow().
    Design::Window hiddenWindow = design::window;
    hiddenWindow.icon = false;
    Controls::setUpWindow(this, hiddenWindow);
    // The stores come first: the load handler writes the start time into them while the rest of
    // the window waits until the splash window is on the screen (completeWindow()). They move into
    // their containers then.
    Text1 = hiddenTextBox(this, design::Text1);
    Text2 = hiddenTextBox(this, design::Text2);
    Text3 = hiddenTextBox(this, design::Text3);
    Text4 = hiddenTextBox(this, design::Text4);
}

void Form1::completeWindow()
{
    if (complete)
        return;
    complete = true;

    setWindowIcon(Pictures::applicationIcon());

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // The menus belong in the window, above its client area, also where the desktop offers a
    // global menu bar.
    menuBar->setNativeMenuBar(false);
    Gae = menuBar->addMenu(QStringLiteral("Игра"));
    Gae->setObjectName(QStringLiteral("Gae"));
    New_game = menuItem(Gae, "New_game", QStringLiteral("Новая игра"), QKeySequence(Qt::Key_F8));
    Exit = menuItem(Gae, "Exit", QStringLiteral("Выход"), QKeySequence(Qt::Key_F4));
    Spravka = menuBar->addMenu(QStringLiteral("Справка"));
    Spravka->setObjectName(QStringLiteral("Spravka"));
    help = menuItem(Spravka, "help", QStringLiteral("Правила"), QKeySequence(Qt::Key_F1));
    history = menuItem(Spravka, "history", QStringLiteral("История версий"), QKeySequence(Qt::CTRL | Qt::Key_H));
    About = menuItem(Spravka, "About", QStringLiteral("О программе"), QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(New_game, &QAction::triggered, this, &Form1::New_game_Click);
    connect(Exit, &QAction::triggered, this, &Form1::Exit_Click);
    connect(help, &QAction::triggered, this, &Form1::help_Click);
    connect(history, &QAction::triggered, this, &Form1::history_Click);
    connect(About, &QAction::triggered, this, &Form1::About_Click);

    clientArea = new QWidget(this);
    Controls::applyDesign(clientArea, design::clientArea);
    clientArea->setFixedSize(clientArea->size());
    clientArea->setCursor(Qt::CrossCursor);

    Frame1 = frame(clientArea, design::Frame1);
    Label4 = Controls::label(Frame1, design::Label4);
    Label5 = Controls::label(Frame1, design::Label5);
    Label3 = Controls::label(Frame1, design::Label3);
    Label2 = Controls::label(Frame1, design::Label2);
    Label6 = Controls::label(Frame1, design::Label6);
    Label1 = Controls::label(Frame1, design::Label1);
    Frame2 = frame(clientArea, design::Frame2);
    Label7 = Controls::label(Frame2, design::Label7);
    // Each display field is labelled by the caption before it, so that a screen reader reads
    // "Вы ввели число: 50" rather than a bare "50".
    Label4->setBuddy(Label5);
    Label3->setBuddy(Label2);
    Label6->setBuddy(Label1);

    // Moved, they stay hidden.
    Text1->setParent(clientArea);
    for (QLineEdit *box : {Text2, Text3, Text4})
        box->setParent(Frame2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(clientArea);
    // The window takes the size of the menu bar and the client area, and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ensurePolished();
    layout->activate();

    // The design places the client area, so the window's top edge lies a menu bar higher.
    const QRect client = design::window.clientArea.toPixels();
    setGeometry(QRect(QPoint(client.left(), client.top() - clientArea->y()), size()));
}

QAction *Form1::menuItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    // Only while this window is the active one: a modal dialog in front of it, or another window
    // of the game, takes these keys from it.
    action->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(action);
    return action;
}

QString Form1::text1() const
{
    return Text1->text();
}

void Form1::setText1(const QString &text)
{
    Text1->setText(text);
}

void Form1::setVisible(bool visible)
{
    // Shown only complete, whenever it comes to that.
    if (visible)
        completeWindow();
    Form::setVisible(visible);
}

void Form1::setLabel5(const QString &caption)
{
    completeWindow();
    Label5->setText(caption);
}

void Form1::setLabel1(const QString &caption)
{
    completeWindow();
    Label1->setText(caption);
}

void Form1::setLabel2(const QString &caption)
{
    completeWindow();
    Label2->setText(caption);
}

void Form1::setLabel7(const QString &caption)
{
    completeWindow();
    Label7->setText(caption);
}

void Form1::Form_Load()
{
    setVisible(false);
    Form3 *splash = runtime.show<Form3>();
    // One reading of the clock for all three components, so that they name the same moment.
    const QTime now = runtime.clock().timeOfDay();
    Text2->setText(numberToText(now.hour()));
    Text3->setText(numberToText(now.minute()));
    Text4->setText(numberToText(now.second()));
    // The rest of this window is made behind the splash window once its first picture is on the
    // screen, so that the player sees it sooner; nothing shows this window before then but the
    // hand-off, which completes it first.
    if (splash)
        Runtime::afterFirstPaint(splash, this, [this] { completeWindow(); });
    else
        completeWindow();
}

void Form1::New_game_Click()
{
    GuessingSeries(*this, runtime.dialogs(), runtime.random()).run();
}

void Form1::Exit_Click()
{
    runtime.dialogs().messageBox(playTimeSummary(Text2->text(), Text3->text(), Text4->text(), runtime.clock()),
                                 MsgBox::OkOnly);
    runtime.unload(this);
}

void Form1::help_Click()
{
    runtime.show<Form5>();
}

void Form1::history_Click()
{
    runtime.show<Form6>();
}

void Form1::About_Click()
{
    runtime.show<Form2>();
}
