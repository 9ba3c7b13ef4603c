// SPDX-License-Identifier: MIT
// The window hints on Windows (windowhints_win.cpp), for windowhints.cpp alone. Call them only on
// Qt's windows platform.
#pragma once

class QWidget;

namespace WindowHints::Win {

// Takes Move out of the window's system menu and refuses the move command (dragging the title
// bar, the keyboard's move): WM_SYSCOMMAND with SC_MOVE stops ahead of Qt's window procedure.
void takeAwayMove(QWidget *window);
// Makes the window a tool window (WS_EX_TOOLWINDOW), which the task bar shows no button for.
void skipTaskBar(QWidget *window);

} // namespace WindowHints::Win
