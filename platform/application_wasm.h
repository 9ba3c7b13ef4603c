// SPDX-License-Identifier: MIT
// What the program needs in a browser page, where Qt runs on WebAssembly: the page has no fonts
// for it, and the program's end must reach the page.
#pragma once

class QApplication;

namespace Wasm {

// Adds the fonts the program carries in itself (the same files the windows use on Linux) to
// Qt's font database, and ends the program's runtime with exit code 0 once the application
// quits, so that the page learns that the game is over; and makes the window active before the
// active one the active window again when that one closes, as a window manager does; and mirrors
// the windows into the page's accessibility tree (accessibility_wasm.h); lets a finger drive the game
// as the mouse (touch_wasm.h), brings up a phone's keyboard for the game's fields (keyboard_wasm.h)
// and keeps the windows on a small page (placement_wasm.h). Call it before the first font is
// chosen.
void prepare(QApplication &app);

// Where Qt's own translations are embedded in the program.
inline constexpr char translationsFolder[] = ":/translations";

} // namespace Wasm
