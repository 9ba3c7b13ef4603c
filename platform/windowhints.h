// SPDX-License-Identifier: MIT
// Requests to the window manager that Qt's window flags cannot express.
#pragma once

class QWidget;

namespace WindowHints {

// Asks the window manager not to let the player move the window, and nothing more: what else the
// window manager allows (closing, minimising, ...) stays as Qt's flags asked. On X11 this is the
// Motif hint's list of functions; on Windows, Move leaves the system menu and the move command is
// refused; other platforms know no such request, and nothing is asked there. It is a request: a
// window manager that ignores it may still move the window, and the game does not move it back.
// In a browser page Qt itself draws the title bars and moves the windows: there a window dragged
// by its title bar goes back to its place.
// Call it once the window flags are final; it creates the native window if need be.
void askNotMovable(QWidget *window);

// Asks the window manager and the task bar to show no task-bar button for the window, which stays
// a normal window otherwise. On X11 this is the skip-taskbar state, on Windows the tool-window
// style (which also keeps it out of Alt+Tab); elsewhere nothing is asked.
// Call it before the window is first shown; it creates the native window if need be.
void askNoTaskBarButton(QWidget *window);

} // namespace WindowHints
