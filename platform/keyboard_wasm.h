// SPDX-License-Identifier: MIT
// The on-screen keyboard of a phone or a tablet in a browser page. A browser raises its keyboard
// only for an editable element of the page that has the focus, and Qt draws every field into one
// canvas. Qt 6.4's own input context for it is left out (it sends an Android keyboard's text one
// last character at a time and doubles the first key of a box; it never takes the focus when a box
// opens, and asks for letters); instead, when a text field of the game takes the focus from a tap,
// an invisible input of the page over that field takes the page's focus, asking for a keyboard
// for numbers, and the field follows it: its text and caret are the input's, however the keyboard
// sends them (whole words at once, composed text, deletions), and the keyboard's Enter, Esc and
// Tab are the game's keys. The keyboard stays up from one box to the next that follows at once.
// Typing on a physical keyboard, with no tap first, goes to the canvas as before.
#pragma once

class QApplication;

namespace Wasm {

// Keeps Qt from making its own input context; call it before the application is made.
void leaveKeyboardToPage();

// Follows the game's text fields from now on. Call it once, after the application is made.
void installKeyboard(QApplication &app);

} // namespace Wasm
