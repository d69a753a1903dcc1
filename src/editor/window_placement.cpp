#include "editor/window_placement.h"

#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace morvi {

namespace {

// One axis: start moved into [low, high - length], the low edge winning when
// the length does not fit.
int keptWithin(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

// The margins of the frame `window` has, or will have once shown.
QMargins frameMarginsOf(QWidget& window) {
    window.winId(); // the window manager is asked about a native window
    QWindow* native = window.windowHandle();
    if (native == nullptr) return {};
    if (!native->isVisible())
        if (const std::optional<QMargins> announced = askFrameMargins(*native)) return *announced;
    return native->frameMargins();
}

} // namespace

QPoint centredIn(const QRect& area, const QSize& frame) {
    return {area.left() + area.width() / 2 - frame.width() / 2,
            area.top() + area.height() / 2 - frame.height() / 2};
}

QPoint besideWindow(const QRect& main, const QSize& frame) {
    return {main.left() + main.width(), main.top() + main.height() / 2 - frame.height() / 2};
}

QPoint centredOver(const QRect& main, const QSize& frame) {
    return {main.left() + (main.width() - frame.width()) / 2,
            main.top() + (main.height() - frame.height()) / 2};
}

QPoint keptOnScreen(const QPoint& topLeft, const QSize& frame, const QRect& available) {
    return {keptWithin(topLeft.x(), frame.width(), available.left(),
                       available.left() + available.width()),
            keptWithin(topLeft.y(), frame.height(), available.top(),
                       available.top() + available.height())};
}

void placeByFrame(QWidget& window, const FramePlace& where, const QWidget& reference) {
    const QMargins margins = frameMarginsOf(window);
    const QSize frame = window.size().grownBy(margins);
    QPoint topLeft = where(frame);
    const QScreen* screen = QGuiApplication::screenAt(QRect(topLeft, frame).center());
    if (screen == nullptr) screen = reference.screen();
    if (screen != nullptr) topLeft = keptOnScreen(topLeft, frame, screen->availableGeometry());
    // The inner position: move() would count the frame Qt knows, which before
    // the window is framed is none.
    window.setGeometry(QRect(topLeft + QPoint(margins.left(), margins.top()), window.size()));
}

} // namespace morvi
