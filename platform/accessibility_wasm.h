// SPDX-License-Identifier: MIT
// A screen reader in a browser reads the page's accessibility tree, and Qt draws the game's windows
// into one canvas: without help the tree holds an unnamed canvas. This mirrors what the widgets say
// about themselves through Qt's accessibility interfaces (role, name, value, state, the label that
// labels a field) into elements inside the canvas with their ARIA roles: each window a region or a
// dialog named by its title, frames as named groups, fields with their captions, buttons that press
// the game's buttons, the menus, and a polite live region that reads a changed field out. The page's
// focus follows the game's focus widget; the keys still go to the canvas, which holds the mirror.
#pragma once

class QApplication;

namespace Wasm {

// Builds the mirror in the game's canvas and keeps it up to date from then on. Call it once, after
// the application is made.
void installAccessibility(QApplication &app);

} // namespace Wasm
