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

#include <optional>

namespace {

using Design::Twips;

// The client area's top-left corner on the screen and its size, in twips: the window stands in
// the top-left corner of the screen, its menu bar above this area.
constexpr Twips clientAreaDesign{45, 735, 5160, 3000};
constexpr quint32 windowBackColour = 0x00C00000;

enum class Look { Plain, Bold, BoldBoxed };

// A label of this window: "MS Sans Serif" 12 pt, bold and boxed as its design says, its back
// and text colours filled.
QLabel *label(QWidget *container, const char *name, Twips geometry, const QString &caption, quint32 back,
              quint32 fore, Look look, const QString &toolTip = QString())
{
    QLabel *label = Controls::label(container, name, geometry, caption);
    label->setFont(Fonts::design(QStringLiteral("MS Sans Serif"), 12, look == Look::Plain ? Fonts::normal : Fonts::bold));
    Controls::setColours(label, back, fore);
    if (look == Look::BoldBoxed) {
        // A single border, drawn sunken as the platform draws a control's edge; the caption stands
        // inside it.
        label->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    }
    label->setToolTip(toolTip);
    return label;
}

// A frame of this window; its caption is in the window's default font.
CaptionFrame *frame(QWidget *container, const char *name, Twips geometry, const QString &caption, quint32 back,
                    quint32 captionColour)
{
    CaptionFrame *frame = Controls::frame(container, name, geometry, caption);
    Controls::setColours(frame, back, captionColour);
    // Only the window's own surface shows the crosshair; a frame and what stands in it keep the arrow.
    frame->setCursor(Qt::ArrowCursor);
    return frame;
}

// A hidden text box, a store for a value the player never sees nor edits.
QLineEdit *hiddenTextBox(QWidget *container, const char *name, Twips geometry, const QString &text,
                         const QString &toolTip = QString())
{
    auto *box = new QLineEdit(text, container);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry.toPixels());
    box->setToolTip(toolTip);
    box->setFocusPolicy(Qt::NoFocus);
    box->hide();
    return box;
}

} // namespace

Form1::Form1(Runtime &runtime)
    : Form(runtime)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppInfo::title());
    setWindowIcon(Pictures::applicationIcon());
    // A fixed single border: title bar with the system menu, minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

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
    clientArea->setObjectName(QStringLiteral("clientArea"));
    clientArea->setFixedSize(Design::sizePx(clientAreaDesign.width, clientAreaDesign.height));
    Controls::setColours(clientArea, windowBackColour, std::nullopt);
    clientArea->setCursor(Qt::CrossCursor);

    // The controls, as designed: container, name, left, top, width, height in twips within the
    // container; caption; back and text colours as &H00BBGGRR (buttonText: the platform's
    // button-text colour); look; tooltip.
    constexpr quint32 buttonText = Design::buttonTextColour;
    constexpr quint32 black = 0x00000000, white = 0x00FFFFFF, yellow = 0x0000FFFF, green = 0x0000FF00;
    constexpr quint32 lightYellow = 0x00C0FFFF, darkGreen = 0x00004000, purple = 0x00C000C0, darkBlue = 0x00C00000;

    Frame1 = frame(clientArea, "Frame1", {120, 120, 4935, 1335},
                   QStringLiteral("Угадайте число от 1 до 100 за 7 попыток:"), black, white);
    Label4 = label(Frame1, "Label4", {120, 240, 1935, 255},
                   QStringLiteral("Вы ввели число:"), buttonText, yellow, Look::Plain);
    Label5 = label(Frame1, "Label5", {2160, 240, 735, 340},
                   QString(), lightYellow, darkGreen, Look::BoldBoxed,
                   QStringLiteral("Число которое вы ввели"));
    Label3 = label(Frame1, "Label3", {3240, 240, 1095, 255},
                   QStringLiteral("Попытки:"), buttonText, green, Look::Plain);
    Label2 = label(Frame1, "Label2", {4440, 240, 375, 340},
                   QString(), lightYellow, purple, Look::BoldBoxed,
                   QStringLiteral("Номер попытки"));
    Label6 = label(Frame1, "Label6", {120, 840, 2295, 255},
                   QStringLiteral("Загаданное число:"), buttonText, yellow, Look::Plain);
    Label1 = label(Frame1, "Label1", {2520, 840, 2295, 340},
                   QString(), lightYellow, darkBlue, Look::BoldBoxed,
                   QStringLiteral("Показывает больше или меньше, чем загаданное число"));
    Frame2 = frame(clientArea, "Frame2", {120, 1560, 4935, 1335},
                   QStringLiteral("Приколы:"), windowBackColour, white);
    Label7 = label(Frame2, "Label7", {120, 240, 4695, 975},
                   QStringLiteral("Если вы угадаете число, то увидите прикол. Если снова угадаете, увидите новый прикол и т.д."),
                   darkBlue, green, Look::Bold,
                   QStringLiteral("Здесь появляются приколы..."));
    // Each display field is labelled by the caption before it, so that a screen reader reads
    // "Вы ввели число: 50" rather than a bare "50".
    Label4->setBuddy(Label5);
    Label3->setBuddy(Label2);
    Label6->setBuddy(Label1);

    Text1 = hiddenTextBox(clientArea, "Text1", {240, 720, 495, 285}, QStringLiteral("0"),
                          QStringLiteral("Счетчик выйгрышей"));
    Text2 = hiddenTextBox(Frame2, "Text2", {4320, 240, 495, 285}, QStringLiteral("hour"));
    Text3 = hiddenTextBox(Frame2, "Text3", {4320, 480, 495, 285}, QStringLiteral("min"));
    Text4 = hiddenTextBox(Frame2, "Text4", {4320, 720, 495, 285}, QStringLiteral("sec"));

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
    const QRect client = clientAreaDesign.toPixels();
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

void Form1::setLabel5(const QString &caption)
{
    Label5->setText(caption);
}

void Form1::setLabel1(const QString &caption)
{
    Label1->setText(caption);
}

void Form1::setLabel2(const QString &caption)
{
    Label2->setText(caption);
}

void Form1::setLabel7(const QString &caption)
{
    Label7->setText(caption);
}

void Form1::Form_Load()
{
    setVisible(false);
    runtime.show<Form3>();
    // Three readings of the clock, one per component.
    Text2->setText(numberToText(runtime.clock().hour()));
    Text3->setText(numberToText(runtime.clock().minute()));
    Text4->setText(numberToText(runtime.clock().second()));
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
