// SPDX-License-Identifier: MIT
#pragma once

#include "core/maindisplay.h"
#include "services/services.h"

#include <QString>

namespace Sayings {

inline constexpr int rowCount = 125;

// The text of row n, 1 <= n <= rowCount. Some rows repeat the text of an earlier row; each is a
// row of its own all the same.
QString row(int n);

} // namespace Sayings

// The reward for a won game: reseeds the generator, draws a row from all the rows of the table
// and puts its text into the saying field (Label7). Nothing else is written.
void drawSaying(MainDisplay &display, RandomSource &random);
