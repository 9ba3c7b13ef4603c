// SPDX-License-Identifier: MIT
// The windows' places on a small page. The game's windows have the places of a desktop screen,
// and a phone's page is smaller: a window that would stand partly or wholly off the page is
// brought onto it, also when the page shrinks (a phone turned); a window centred on the page is
// centred again when the page changes its size; and on a page too small for a box to stand over
// the main window while its fields stay in sight (narrower than 800 or lower than 600 px), a box
// stands beside the window it belongs to, or below it when there is no room beside. On a larger
// page every window keeps its place.
#pragma once

class QApplication;

namespace Wasm {

// Places the windows from now on. Call it once, after the application is made.
void installPlacement(QApplication &app);

} // namespace Wasm
