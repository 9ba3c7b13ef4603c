// SPDX-License-Identifier: MIT
#include "platform/pixelratio_wasm.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformbackingstore.h>
#include <qpa/qplatformwindow.h>

#include <emscripten.h>
#include <emscripten/bind.h>

namespace {

// The ratio as Qt reads it for its screen: the device's pixels to the CSS pixel, times the page's
// scale, at most the device's. The page's resize events (the window's and the visual viewport's,
// which also fire when only the scale changes) come before the browser's next frame, and so
// before the windows draw at the new ratio.
EM_JS(void, brambulya_pixelratio_install, (), {
    var ratio = function() {
        var device = window.devicePixelRatio || 1;
        var viewport = window.visualViewport;
        var scale = viewport ? viewport.scale : 1;
        return Math.min(device * scale, device);
    };
    var last = ratio();
    var check = function() {
        var now = ratio();
        if (now !== last) {
            last = now;
            Module.brambulyaPixelRatioChanged();
        }
    };
    window.addEventListener("resize", check);
    if (window.visualViewport)
        window.visualViewport.addEventListener("resize", check);
});

// Qt would make a window's image anew at the new ratio only when the window next draws, and
// leave all it does not draw then undefined. Here the image is made anew at once, holding the
// window's last picture scaled to the new ratio until the window has drawn itself again, and the
// window draws itself whole: Qt's widgets do that after their backing store changed its size, so
// the store is given another size (one pixel higher) for the moment, which their next drawing
// puts right. Asking them to draw the whole window at the same size does not: in Chromium that
// drawing did not reach the new image.
void redrawAtRatio(QWidget *window)
{
    QBackingStore *store = window->backingStore();
    const QWindow *handle = window->windowHandle();
    if (!store || !store->handle() || !handle || !handle->handle())
        return;
    QPlatformBackingStore *platform = store->handle();
    QPaintDevice *device = platform->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    auto *image = static_cast<QImage *>(device);
    const qreal ratio = handle->handle()->devicePixelRatio();
    if (!image->isNull() && !qFuzzyCompare(image->devicePixelRatio(), ratio)) {
        const QImage last = *image;
        const QSize size = store->size();
        store->resize(QSize(size.width(), size.height() + 1));
        // The whole new image, its extra row too, so that nothing of it is undefined meanwhile.
        const QRect whole(QPoint(), store->size());
        QPainter painter(image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(whole, last);
        painter.end();
        platform->flush(window->windowHandle(), QRegion(whole), QPoint());
    }
    window->update();
}

void onPixelRatioChanged()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible())
            redrawAtRatio(window);
    }
}

EMSCRIPTEN_BINDINGS(brambulya_pixelratio)
{
    emscripten::function("brambulyaPixelRatioChanged", &onPixelRatioChanged);
}

} // namespace

void Wasm::installPixelRatio(QApplication &)
{
    brambulya_pixelratio_install();
}
