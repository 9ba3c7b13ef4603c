// SPDX-License-Identifier: MIT
#pragma once

class QApplication;

namespace Application {

// What the game asks of the application before its first window: the windows' default font,
// Qt's own texts in Russian whatever the system's language, the desktop entry the windows belong
// to, and windows that present themselves to screen readers as windows.
void prepare(QApplication &app);

// Loads Qt's Russian translation, when it is installed (with Qt, or in "translations" beside the
// program), for the texts Qt draws itself (a text box's context menu, say). Returns whether it was
// found.
bool installQtRussian(QApplication &app);

} // namespace Application
