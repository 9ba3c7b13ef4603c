// SPDX-License-Identifier: MIT
#include "windows/form5.h"

#include "platform/controls.h"
#include "platform/design.h"
#include "platform/fonts.h"
#include "platform/labeltext.h"
#include "platform/pictures.h"

#include <QLabel>
#include <QPushButton>


namespace {

// Design values: twips, relative to the client area of the window or, for Label1, of Picture1;
// colours &H00BBGGRR. The window's client area has its top-left corner at its design place on the
// screen.
namespace design {
constexpr Design::Twips clientArea{2370, 2400, 4605, 2895};
constexpr Design::Twips Picture1{120, 120, 4335, 2115};
constexpr Design::Twips Label1{480, 0, 3735, 2055};
constexpr Design::Twips cmdOK{120, 2400, 4335, 375};

constexpr quint32 white = 0x00FFFFFF;
} // namespace design

// The rules, piece by piece, each with the run of blanks that follows it in the caption; each piece
// begins a line. Inside the first, two blanks follow "т.д.".
QList<LabelText::Piece> rulesPieces()
{
    return {
        {QStringLiteral("Компьютер загадывает число от 1 до 100, и вы должны за 7 попыток его угадать. "
                        "Если вы угадываете, появляется прикол и т.д.  "
                        "Когда вам надоест играть, компьютер сообщит количество угаданных чисел. "
                        "Вообще игра очень простая, наслаждайтесь."),
         23, true},
        {QStringLiteral("P.S. Приколы выбираются произвольно.    Автор."), 156, true},
        {QStringLiteral("P.S. Секретная кнопка => Номер версии :))"), 0, false},
    };
}

} // namespace

Form5::Form5(Runtime &runtime)
    : Form(runtime)
{
    setObjectName(QStringLiteral("Form5"));
    // A sizable frame whose title bar carries the caption alone: no control menu, no buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Правила игры..."));
    setWindowIcon(Pictures::applicationIcon());
    setFont(Fonts::windowDefault());
    setGeometry(design::clientArea.toPixels());

    // A picture box with the default sunken frame; its picture sits at the top-left corner of the
    // area inside the frame, at its natural size.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(design::Picture1.toPixels());
    Picture1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(Pictures::pixelArt(QStringLiteral(":/bulb.xpm"), Picture1->devicePixelRatioF()));
    Controls::setColours(Picture1, design::white, {});

    Label1 = Controls::label(Picture1, "Label1", design::Label1);
    Label1->move(Label1->pos() + Picture1->contentsRect().topLeft());
    Controls::setColours(Label1, design::white, {});
    Label1->setToolTip(QStringLiteral("Читайте внимательно :-) "));
    Label1->setText(LabelText::shown(rulesPieces(), Label1->font(), Label1->width()));

    cmdOK = Controls::button(this, "cmdOK", design::cmdOK, QStringLiteral("OK"));
    // Enter and Esc press it.
    setDefaultAndCancelButton(cmdOK);
    cmdOK->setToolTip(QStringLiteral("Уже надоело читать?"));
    connect(cmdOK, &QPushButton::clicked, this, &Form5::cmdOK_Click);
    // The only control that takes the keyboard focus.
    cmdOK->setFocus();
}

QString Form5::rulesText()
{
    return LabelText::caption(rulesPieces());
}

void Form5::cmdOK_Click()
{
    runtime.unload(this);
}
