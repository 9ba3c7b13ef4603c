// SPDX-License-Identifier: MIT
// The window hints in a browser page, where Qt draws the windows' frames itself in one canvas.
#pragma once

class QWidget;

namespace Wasm {

// Qt moves a window by its title bar and knows no window that cannot be moved: a window moved
// while the player holds a mouse button (dragging it by its title bar) goes back where it was.
void keepInPlace(QWidget *window);

} // namespace Wasm
