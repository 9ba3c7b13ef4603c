// SPDX-License-Identifier: MIT
#include "platform/windowhints_wasm.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Watches one window. The program's own moves (while no button is down) set the place the window
// keeps; a move during a drag is undone as soon as it comes, so the window does not follow the
// pointer.
class KeepsInPlace final : public QObject
{
public:
    explicit KeepsInPlace(QWidget *window)
        : QObject(window)
        , m_window(window)
        , m_place(window->pos())
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::Move)
            return false;
        const QPoint to = static_cast<QMoveEvent *>(event)->pos();
        if (QGuiApplication::mouseButtons() == Qt::NoButton) {
            m_place = m_window->pos();
        } else if (to != m_place) {
            // Not from inside the compositor's own move: it sets the place after this event.
            QTimer::singleShot(0, this, [this] {
                if (m_window && m_window->pos() != m_place)
                    m_window->move(m_place);
            });
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QPoint m_place;
};

} // namespace

void Wasm::keepInPlace(QWidget *window)
{
    new KeepsInPlace(window);
}
