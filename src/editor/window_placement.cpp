#include "editor/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace morvi {

namespace {

// One axis: start moved into [low, high - length], the low edge winning when
// the length does not fit.
int keptWithin(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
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

void moveOntoScreen(QWidget& window, const QPoint& topLeft, const QWidget& reference) {
    const QSize frame = window.frameGeometry().size();
    const QScreen* screen = QGuiApplication::screenAt(QRect(topLeft, frame).center());
    if (screen == nullptr) screen = reference.screen();
    window.move(screen != nullptr ? keptOnScreen(topLeft, frame, screen->availableGeometry())
                                  : topLeft);
}

} // namespace morvi
