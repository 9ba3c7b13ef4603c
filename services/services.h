// SPDX-License-Identifier: MIT
// The services the game logic asks of the runtime. The windows hand real ones to the game;
// the tests hand scripted ones.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Message-box styles and results, numbered as the game's dialogs have always been numbered.
namespace MsgBox {
inline constexpr int OkOnly = 0;                  // one OK button, no icon
inline constexpr int YesNo = 4;
inline constexpr int Information = 64;
inline constexpr int YesNoInformation = YesNo | Information; // 68

inline constexpr int Ok = 1;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
} // namespace MsgBox

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // Modal message box. Without a title the caption is the application title.
    virtual int messageBox(const QString &text, int style, const std::optional<QString> &title = {}) = 0;
    // Modal input box with an empty edit field. Cancel or closing it gives empty text.
    virtual QString inputBox(const QString &prompt, const QString &title) = 0;
};

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // Mixes the current clock into the generator's state.
    virtual void reseed() = 0;
    // A uniform value u, 0 <= u < 1.
    virtual float next() = 0;
};

// Local time of day; each component is a reading of its own.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual int hour() = 0;
    virtual int minute() = 0;
    virtual int second() = 0;
};
