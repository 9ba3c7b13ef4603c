// SPDX-License-Identifier: MIT
#include "windows/form6.h"

#include "platform/controls.h"
#include "platform/design.h"
#include "platform/fonts.h"
#include "platform/labeltext.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Design values: twips, relative to the window's client area; colours &H00BBGGRR. The window is
// centred on the screen, so only the size of its client area counts.
namespace design {
using Design::Control;

constexpr quint32 lightBlue = 0x00FFC0C0;

// A fixed frame whose title bar carries the caption alone: no control menu, no buttons. On Windows
// the thin fixed frame is Qt's fixed-size dialog frame.
const Design::Window window{.name = "Form6", .caption = QStringLiteral("История создания игры"),
                            .flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                     | Qt::MSWindowsFixedSizeDialogHint,
                            .clientArea = {0, 0, 4680, 4425}, .placement = Design::Placement::Centred, .fixedSize = true,
                            .icon = true, .font = Fonts::windowDefaultDesign, .movable = false};
const Control Label1{.name = "Label1", .geometry = {120, 120, 4455, 3735}};
const Control Command1{.name = "Command1", .geometry = {1440, 3960, 1815, 375}, .caption = QStringLiteral("Играть"),
                       .back = lightBlue, .toolTip = QStringLiteral("Если вам это не интересно нажмите сюда")};
} // namespace design

// The history, piece by piece, each with the run of blanks that follows it in the caption; every
// piece begins a line of its own, and only the sixth, two changes in one, runs over two.
QList<LabelText::Piece> historyPieces()
{
    return {
        {QStringLiteral("Версия 1.0  (09.11.2001)"), 59, true},
        {QStringLiteral("+ Первые наброски"), 63, true},
        {QStringLiteral("Версия 2.5  (11.11.2001)"), 58, true},
        {QStringLiteral("+ Доработанная до ума игрушка"), 36, true},
        {QStringLiteral("Версия 3.х.х  (хх.12.2001)"), 56, true},
        {QStringLiteral("+ В этих версия исправлена ошибка в загадывании числа + Много разных добавлений"), 52, true, true},
        {QStringLiteral("Версия 4.0  (31.12.2001)"), 59, true},
        {QStringLiteral("+ Новогодняя версия"), 63, true},
        {QStringLiteral("+ Исправлены все найденные ошибки"), 34, true},
        {QStringLiteral("+ Стало намного больше приколов"), 38, true},
        {QStringLiteral("Версия 4.1  (20.03.2002)"), 57, true},
        {QStringLiteral("+ Приколов стало ровно 100"), 52, true},
        {QStringLiteral("Версия 4.2  (15.04.2002)"), 58, true},
        {QStringLiteral("+ Увеличено окно программы"), 47, true},
        {QStringLiteral("+ Немного улучшен интерфейс"), 48, true},
        {QStringLiteral("+ Приколов стало еще больше"), 46, true},
        {QStringLiteral("Версия 4.3  (24.04.2002)"), 59, true},
        {QStringLiteral("+ Исправлены все ошибки"), 0, false},
    };
}

} // namespace

Form6::Form6(Runtime &runtime)
    : Form(runtime)
{
    Controls::setUpWindow(this, design::window);

    Label1 = Controls::label(this, design::Label1);
    LabelText::setCaption(Label1, historyPieces());

    // A graphical-style button, so that its back colour shows. Neither the default nor the cancel
    // button: Esc does not press it, and Enter only as the focused button.
    Command1 = Controls::button(this, design::Command1);
    Controls::makeGraphical(Command1);
    connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
    // The only control that takes the keyboard focus.
    Command1->setFocus();
}

void Form6::Command1_Click()
{
    runtime.unload(this);
}
