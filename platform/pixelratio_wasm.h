// SPDX-License-Identifier: MIT
// The windows' pictures kept whole when the page's pixel ratio changes. Qt draws each window into
// an image at the page's device pixel ratio, which on a phone follows the page's scale: it
// changes when the phone is turned, goes full screen or back, or the player pinches. Qt makes a
// window's image anew at the new ratio the next time the window draws anything, and what the
// window does not draw then (all but a menu bar that changed, say) is left undefined in it: a
// garbled area that nothing would draw again. So when the ratio changes, each window's image is
// made anew at once, holding its last picture scaled, and the window draws itself whole on it.
#pragma once

class QApplication;

namespace Wasm {

// Follows the page's pixel ratio from now on. Call it once, after the application is made.
void installPixelRatio(QApplication &app);

} // namespace Wasm
