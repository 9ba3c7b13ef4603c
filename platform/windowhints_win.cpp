// SPDX-License-Identifier: MIT
// The window hints on Windows, through the window's extended style, its system menu and its
// window procedure.
#include "platform/windowhints_win.h"

#include <QWidget>

#include <windows.h>
#include <commctrl.h>

namespace {

constexpr UINT_PTR refuseMoveId = 1;

// Ahead of Qt's window procedure: the move command goes no further. Windows sends it itself
// (WM_SYSCOMMAND reaches no event filter of Qt's), for a drag of the title bar and for the
// keyboard's move.
LRESULT CALLBACK refuseMove(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    // The low four bits of the command tell how it was given (mouse, keyboard).
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MOVE)
        return 0;
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(hwnd, refuseMove, id);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace

void WindowHints::Win::takeAwayMove(QWidget *window)
{
    const auto hwnd = HWND(window->winId());
    SetWindowSubclass(hwnd, refuseMove, refuseMoveId, 0);
    if (HMENU menu = GetSystemMenu(hwnd, FALSE))
        DeleteMenu(menu, SC_MOVE, MF_BYCOMMAND);
}

void WindowHints::Win::skipTaskBar(QWidget *window)
{
    const auto hwnd = HWND(window->winId());
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, (style | WS_EX_TOOLWINDOW) & ~LONG_PTR(WS_EX_APPWINDOW));
    // A changed frame style takes effect with a frame change.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}
