// SPDX-License-Identifier: MIT
// The window hints on X11 (windowhints_x11.cpp), for windowhints.cpp alone. Call them only on
// Qt's xcb platform.
#pragma once

class QWidget;

namespace WindowHints::X11 {

// Takes the move function out of the window's _MOTIF_WM_HINTS, keeping the rest as Qt set it.
void takeAwayMove(QWidget *window);
// Adds _NET_WM_STATE_SKIP_TASKBAR to the window's _NET_WM_STATE.
void skipTaskBar(QWidget *window);

} // namespace WindowHints::X11
