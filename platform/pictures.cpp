// SPDX-License-Identifier: MIT
#include "platform/pictures.h"

#include <QImage>

#include <cmath>

namespace {

QImage enlarged(const QImage &image, int factor)
{
    return factor == 1 ? image : image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

QIcon Pictures::applicationIcon()
{
    const QImage source(QStringLiteral(":/icon.xpm"));
    QIcon icon;
    for (int factor = 1; factor <= 4; ++factor)
        icon.addPixmap(QPixmap::fromImage(enlarged(source, factor)));
    return icon;
}

QPixmap Pictures::pixelArt(const QString &resource, qreal devicePixelRatio)
{
    // A fractional ratio (1.5) takes the next whole factor; Qt then shrinks the blocks a little.
    const int factor = std::max(1, int(std::ceil(devicePixelRatio)));
    QPixmap pixmap = QPixmap::fromImage(enlarged(QImage(resource), factor));
    pixmap.setDevicePixelRatio(factor);
    return pixmap;
}
