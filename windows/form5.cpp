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
using Design::Control;

constexpr quint32 white = 0x00FFFFFF;

// A sizable frame whose title bar carries the caption alone: no control menu, no buttons.
const Design::Window window{.name = "Form5", .caption = QStringLiteral("Правила игры..."),
                            .flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
                            .clientArea = {2370, 2400, 4605, 2895}, .placement = Design::Placement::AtDesignPlace,
                            .fixedSize = false, .icon = true, .font = Fonts::windowDefaultDesign};
// A picture box with the default sunken frame.
const Control Picture1{.name = "Picture1", .geometry = {120, 120, 4335, 2115}, .back = white, .border = true};
const Control Label1{.name = "Label1", .geometry = {480, 0, 3735, 2055}, .back = white,
                     .toolTip = QStringLiteral("Читайте внимательно :-) ")};
const Control cmdOK{.name = "cmdOK", .geometry = {120, 2400, 4335, 375}, .caption = QStringLiteral("OK"),
                    .toolTip = QStringLiteral("Уже надоело читать?")};
} // namespace design

// The rules, piece by piece, each with the run of blanks that follows it in the caption; each piece
// begins a line, and only the first, a paragraph, runs over several. Inside it, two blanks follow
// "т.д.".
QList<LabelText::Piece> rulesPieces()
{
    return {
        {QStringLiteral("Компьютер загадывает число от 1 до 100, и вы должны за 7 попыток его угадать. "
                        "Если вы угадываете, появляется прикол и т.д.  "
                        "Когда вам надоест играть, компьютер сообщит количество угаданных чисел. "
                        "Вообще игра очень простая, наслаждайтесь."),
         23, true, true},
        {QStringLiteral("P.S. Приколы выбираются произвольно.    Автор."), 156, true},
        {QStringLiteral("P.S. Секретная кнопка => Номер версии :))"), 0, false},
    };
}

} // namespace

Form5::Form5(Runtime &runtime)
    : Form(runtime)
{
    Controls::setUpWindow(this, design::window);

    // The picture sits at the top-left corner of the area inside the frame, at its natural size.
    Picture1 = new QLabel(this);
    Controls::applyDesign(Picture1, design::Picture1);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(Pictures::pixelArt(QStringLiteral(":/bulb.xpm"), Picture1->devicePixelRatioF()));

    Label1 = Controls::label(Picture1, design::Label1);
    Label1->move(Label1->pos() + Picture1->contentsRect().topLeft());
    LabelText::setCaption(Label1, rulesPieces());

    cmdOK = Controls::button(this, design::cmdOK);
    setDefaultAndCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &Form5::cmdOK_Click);
    // The only control that takes the keyboard focus.
    cmdOK->setFocus();
}

void Form5::cmdOK_Click()
{
    runtime.unload(this);
}
