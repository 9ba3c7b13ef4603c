// SPDX-License-Identifier: MIT
#include "platform/placement_wasm.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace {

// Between a box and the window it stands beside.
constexpr int gap = 8;

bool smallPage(const QRect &page)
{
    return page.width() < 800 || page.height() < 600;
}

// The game's own windows and boxes; not menus, tooltips or the like, which Qt places itself.
bool placed(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::SplashScreen;
}

// The window with its frame, as the page shows it. Before the window is first shown its frame may
// not be known to the widget yet; the platform window knows it.
QRect frameOf(const QWidget *window)
{
    QMargins margins;
    if (const QWindow *handle = window->windowHandle())
        margins = handle->frameMargins();
    return window->geometry().marginsAdded(margins);
}

void moveFrameTo(QWidget *window, const QPoint &to)
{
    const QPoint by = to - frameOf(window).topLeft();
    if (!by.isNull())
        window->move(window->pos() + by);
}

// Where a rectangle comes to lie wholly on the page; one larger than the page keeps its top left
// corner (its title bar) on it.
QPoint onPage(const QRect &rect, const QRect &page)
{
    const int x = rect.width() > page.width() ? page.left()
                                              : qBound(page.left(), rect.left(), page.right() - rect.width() + 1);
    const int y = rect.height() > page.height() ? page.top()
                                                : qBound(page.top(), rect.top(), page.bottom() - rect.height() + 1);
    return {x, y};
}

// What of a window must be on the page: its own area and its title bar above it. The borders at
// its sides and bottom may lie off the page, as the main window's left border does at its design
// place.
QRect mustShow(const QWidget *window)
{
    const QRect frame = frameOf(window);
    const QRect area = window->geometry();
    return QRect(QPoint(area.left(), frame.top()), area.bottomRight());
}

// Brings a window that is not on the page onto it, by as little as it takes, with its whole
// frame where that fits.
void bringOnto(QWidget *window, const QRect &page)
{
    const QRect shown = mustShow(window);
    if (page.contains(shown))
        return;
    const QRect frame = frameOf(window);
    const QRect kept = frame.width() <= page.width() && frame.height() <= page.height() ? frame : shown;
    const QPoint by = onPage(kept, page) - kept.topLeft();
    if (!by.isNull())
        window->move(window->pos() + by);
}

class Placement final : public QObject
{
public:
    explicit Placement(QApplication &app)
        : QObject(&app)
    {
        app.installEventFilter(this);
        for (QScreen *screen : QGuiApplication::screens())
            follow(screen);
        connect(&app, &QGuiApplication::screenAdded, this, &Placement::follow);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *window = qobject_cast<QWidget *>(watched);
        if (!window || !placed(window))
            return false;
        // Once the window has had its show event: a box puts itself over its window there
        // (QDialog::showEvent). Posted, so still before the box's first frame and before its
        // event loop waits.
        QMetaObject::invokeMethod(this, [this, shown = QPointer<QWidget>(window)] {
            if (shown && shown->isVisible())
                place(shown);
        }, Qt::QueuedConnection);
        return false;
    }

private:
    void place(QWidget *window)
    {
        const QScreen *screen = window->screen();
        if (!screen)
            return;
        const QRect page = screen->geometry();
        const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), page);
        m_centred.removeAll(nullptr);
        m_centred.removeAll(window);
        if (window->geometry() == centred)
            m_centred.append(window);
        if (auto *box = qobject_cast<QDialog *>(window); box && box->isModal() && smallPage(page))
            standBeside(box, page);
        bringOnto(window, page);
    }

    void follow(QScreen *screen)
    {
        connect(screen, &QScreen::geometryChanged, this, &Placement::pageChanged);
    }

    // Beside the window the box belongs to, at its top, or below it, at its left; where neither
    // has room, where Qt put it.
    static void standBeside(QDialog *box, const QRect &page)
    {
        const QWidget *owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
        if (!owner || !owner->isVisible())
            return;
        const QRect by = frameOf(owner);
        const QRect frame = frameOf(box);
        if (by.right() + gap + frame.width() <= page.right())
            moveFrameTo(box, QPoint(by.right() + 1 + gap, by.top()));
        else if (by.bottom() + gap + frame.height() <= page.bottom())
            moveFrameTo(box, QPoint(qMax(page.left(), by.left()), by.bottom() + 1 + gap));
    }

    void pageChanged(const QRect &page)
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (!window->isVisible() || !placed(window) || window->screen() == nullptr)
                continue;
            if (m_centred.contains(window)) {
                window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), page));
                continue;
            }
            if (auto *box = qobject_cast<QDialog *>(window); box && box->isModal() && smallPage(page))
                standBeside(box, page);
            bringOnto(window, page);
        }
    }

    QList<QPointer<QWidget>> m_centred;
};

} // namespace

void Wasm::installPlacement(QApplication &app)
{
    new Placement(app);
}
