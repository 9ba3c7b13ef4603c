// SPDX-License-Identifier: MIT
// The game's pictures are pixel art: on a screen that scales logical pixels they are enlarged by
// repeating pixels, never smoothed.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace Pictures {

// The application icon at its own 32 px and at two, three and four times that.
QIcon applicationIcon();

// A picture at its natural size in logical pixels, for a screen of this device pixel ratio: each
// of its pixels becomes a block of whole device pixels.
QPixmap pixelArt(const QString &resource, qreal devicePixelRatio);

} // namespace Pictures
