// SPDX-License-Identifier: MIT
#include "windows/form2.h"

#include "generated/appinfo.h"
#include "platform/controls.h"
#include "platform/design.h"
#include "platform/fonts.h"
#include "platform/labeltext.h"
#include "platform/windowhints.h"
#include "services/conversions.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Design values: twips, relative to the window's top-left corner; colours &H00BBGGRR. With no
// border, the window is all client area, at its design place on the screen.
namespace design {
constexpr Design::Twips window{6255, 4350, 3150, 2370};
constexpr Design::Twips lblTitle{120, 120, 2925, 240};
constexpr Design::Twips lblVersion{120, 480, 1935, 225};
constexpr Design::Twips Label1{2160, 480, 855, 255};
constexpr Design::Twips lblDescription{120, 840, 2925, 885};
constexpr Design::Twips Label2{120, 1920, 1815, 375};
constexpr Design::Twips cmdOK{2040, 1920, 900, 345};
// Line1 runs from (120, 1800) to (3000, 1800), both ends drawn.
constexpr int Line1Left = 120, Line1Right = 3000, Line1Y = 1800;

constexpr quint32 red = 0x000000FF;
constexpr quint32 darkGreen = 0x00008000;
constexpr quint32 blue = 0x00FF0000;
constexpr quint32 black = 0x00000000;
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

} // namespace

Form2::Form2(Runtime &runtime)
    : Form(runtime)
{
    setObjectName(QStringLiteral("Form2"));
    // No frame and no title bar.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("О программе"));
    setFont(Fonts::windowDefault());
    setGeometry(design::window.toPixels());

    lblTitle = Controls::label(this, "lblTitle", design::lblTitle);
    Controls::setColours(lblTitle, {}, design::red);

    lblVersion = Controls::label(this, "lblVersion", design::lblVersion);
    Controls::setColours(lblVersion, {}, design::darkGreen);
    lblVersion->setToolTip(QStringLiteral("Секретная кнопка !!!"));
    lblVersion->installEventFilter(this);

    Label1 = Controls::label(this, "Label1", design::Label1, QStringLiteral("24.04.2002"));
    Controls::setColours(Label1, {}, design::darkGreen);

    lblDescription = Controls::label(this, "lblDescription", design::lblDescription);
    Controls::setColours(lblDescription, {}, design::blue);
    lblDescription->setText(LabelText::shown(descriptionPieces(), lblDescription->font(), lblDescription->width()));

    Line1 = new QWidget(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(QRect(QPoint(Design::px(design::Line1Left), Design::px(design::Line1Y)),
                             QPoint(Design::px(design::Line1Right), Design::px(design::Line1Y))));
    Controls::setColours(Line1, design::black, {});

    Label2 = Controls::label(this, "Label2", design::Label2, QString::fromUtf8(AppInfo::email));
    Controls::setColours(Label2, {}, design::red);
    Label2->setFont(Fonts::design(QStringLiteral("MS Sans Serif"), 12));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    cmdOK = Controls::button(this, "cmdOK", design::cmdOK, QStringLiteral("OK"));
    // Enter and Esc press it.
    setDefaultAndCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &Form2::cmdOK_Click);
    // The only control that takes the keyboard focus.
    cmdOK->setFocus();

    // A normal window but for the task bar: a tool window would have none either, but would stay
    // in front of the main window.
    WindowHints::askNoTaskBarButton(this);
}

QString Form2::descriptionText()
{
    return LabelText::caption(descriptionPieces());
}

QString Form2::greetingText()
{
    return QStringLiteral("Привет всем девчонкам из Кукуевского колледжа связи!!! "
                          "Привет всем девчонкам с чата «Болтолиния»!!!   "
                          "P.S. Я вас всех очень-очень люблю!!!");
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
