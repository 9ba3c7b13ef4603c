// SPDX-License-Identifier: MIT
// Touch in a browser page. Qt 6.4's wasm platform moves and closes windows by their title bars,
// and closes an open menu on a press beside it, only for the mouse; a touch goes another way
// (touch events made into mouse events inside Qt), which knows none of that, keeps a finger's
// press after a cancelled touch and lets a second finger's lift release the first. Here a finger
// (or a pen) drives the game as the mouse does: one finger at a time, its press, moves and lift
// handed to Qt as the mouse's, a cancelled touch ending as a lift.
#pragma once

namespace Wasm {

// Makes every finger on the game's canvas its mouse, from now on. A box that a tap answers is
// answered within the tap's own event, so that what follows it (the next box, and the keyboard
// it asks for) comes while the browser still counts the tap as the player's: a box of Qt waits in
// a nested event loop that Qt would resume only from a timer after the tap. Call it once, after
// the application is made.
void installTouch();

} // namespace Wasm
