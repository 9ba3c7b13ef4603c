// SPDX-License-Identifier: MIT
#pragma once

#include "services/services.h"

// The message and input boxes on Qt's widgets. Both are application-modal, and their buttons are
// labelled in Russian whatever the system's language.
class QtDialogs final : public Dialogs
{
public:
    // Esc and the title bar's close button answer No on a Yes/No box.
    int messageBox(const QString &text, int style, const std::optional<QString> &title = {}) override;
    // Cancel, Esc and closing the box give empty text.
    QString inputBox(const QString &prompt, const QString &title) override;
};

namespace DialogButtons {
inline const QString yes = QStringLiteral("Да");
inline const QString no = QStringLiteral("Нет");
inline const QString ok = QStringLiteral("ОК"); // Cyrillic О and К
inline const QString cancel = QStringLiteral("Отмена");
} // namespace DialogButtons
