// SPDX-License-Identifier: MIT
#include "windows/form2.h"

#include "generated/appinfo.h"
#include "platform/controls.h"
#include "platform/design.h"
#include "platform/fonts.h"
#include "platform/labeltext.h"
#include "services/conversions.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Design values: twips, relative to the window's top-left corner; colours &H00BBGGRR. With no
// border, the window is all client area, at its design place on the screen.
namespace design {
using Design::Control;

constexpr quint32 red = 0x000000FF;
constexpr quint32 darkGreen = 0x00008000;
constexpr quint32 blue = 0x00FF0000;
constexpr quint32 black = 0x00000000;

// No frame and no title bar. A normal window but for the task bar: a tool window would have none
// either, but would stay in front of the main window.
const Design::Window window{.name = "Form2", .caption = QStringLiteral("О программе"),
                            .flags = Qt::Window | Qt::FramelessWindowHint,
                            .clientArea = {6255, 4350, 3150, 2370}, .placement = Design::Placement::AtDesignPlace,
                            .fixedSize = false, .icon = false, .font = Fonts::windowDefaultDesign, .taskBarButton = false};
const Control lblTitle{.name = "lblTitle", .geometry = {120, 120, 2925, 240}, .fore = red};
const Control lblVersion{.name = "lblVersion", .geometry = {120, 480, 1935, 225}, .fore = darkGreen,
                         .toolTip = QStringLiteral("Секретная кнопка !!!")};
const Control Label1{.name = "Label1", .geometry = {2160, 480, 855, 255}, .caption = QStringLiteral("24.04.2002"),
                     .fore = darkGreen};
const Control lblDescription{.name = "lblDescription", .geometry = {120, 840, 2925, 885}, .fore = blue};
const Control Line1{.name = "Line1", .geometry = Design::horizontalLine(120, 3000, 1800), .back = black};
const Control Label2{.name = "Label2", .geometry = {120, 1920, 1815, 375}, .caption = QString::fromUtf8(AppInfo::email),
                     .fore = red, .font = Design::Font{Fonts::msSansSerif, 12}};
const Control cmdOK{.name = "cmdOK", .geometry = {2040, 1920, 900, 345}, .caption = QStringLiteral("OK")};
} // namespace design

// The description, piece by piece, each with the run of blanks that follows it in the caption:
// the credit, the contact line, the tool line and the closing line each begin a line.
QList<LabelText::Piece> descriptionPieces()
{
    const QString email = QString::fromUtf8(AppInfo::email);
    return {
        {QStringLiteral("Автор программы:"), 2, false},
        {AppInfo::author(), 9, true},
        {QStringLiteral("Пишите на:"), 1, false},
        {email, 14, true},
        {QStringLiteral("Сделано на C++ и Qt 6"), 2, true},
        {QStringLiteral("Распространяется бесплатно !!!"), 0, false},
    };
}

// The greeting that lblVersion hides.
QString greetingText()
{
    return QStringLiteral("Привет всем девчонкам из Кукуевского колледжа связи!!! "
                          "Привет всем девчонкам с чата «Болтолиния»!!!   "
                          "P.S. Я вас всех очень-очень люблю!!!");
}

} // namespace

Form2::Form2(Runtime &runtime)
    : Form(runtime)
{
    Controls::setUpWindow(this, design::window);

    lblTitle = Controls::label(this, design::lblTitle);
    lblVersion = Controls::label(this, design::lblVersion);
    lblVersion->installEventFilter(this);
    Label1 = Controls::label(this, design::Label1);
    lblDescription = Controls::label(this, design::lblDescription);
    LabelText::setCaption(lblDescription, descriptionPieces());

    Line1 = new QWidget(this);
    Controls::applyDesign(Line1, design::Line1);

    Label2 = Controls::label(this, design::Label2);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    cmdOK = Controls::button(this, design::cmdOK);
    setDefaultAndCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &Form2::cmdOK_Click);
    // The only control that takes the keyboard focus.
    cmdOK->setFocus();
}

void Form2::Form_Load()
{
    setWindowTitle(AppInfo::title());
    const QString major = numberToText(AppInfo::versionMajor);
    const QString minor = numberToText(AppInfo::versionMinor);
    const QString revision = numberToText(AppInfo::versionRevision);
    lblVersion->setText(QStringLiteral("Версия ") + major + QLatin1Char('.') + minor + QLatin1Char('.') + revision);
    lblTitle->setText(AppInfo::title());
}

void Form2::cmdOK_Click()
{
    runtime.unload(this);
}

void Form2::lblVersion_Click()
{
    runtime.dialogs().messageBox(greetingText(), MsgBox::OkOnly, QStringLiteral("Секретная кнопка:"));
    // The window manager need not give the focus back to a window without a task-bar button when
    // the box closes (openbox gives it to another window of the game): ask for it, so that Enter
    // and Esc still reach cmdOK.
    activateWindow();
}

bool Form2::eventFilter(QObject *watched, QEvent *event)
{
    // A label has no click of its own: a click is a press and a release of the left button, both
    // on the label.
    if (watched == lblVersion) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<const QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                if (event->type() == QEvent::MouseButtonPress) {
                    lblVersionPressed = true;
                } else {
                    const bool click = lblVersionPressed && lblVersion->rect().contains(mouse->position().toPoint());
                    lblVersionPressed = false;
                    if (click)
                        lblVersion_Click();
                }
            }
        }
    }
    return Form::eventFilter(watched, event);
}
