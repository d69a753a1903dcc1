#pragma once
// Where the program's windows go, as pure functions of rectangles in screen
// pixels: the main window centred on the screen, the preview window beside it,
// the about box centred over it, and any of them moved back onto the screen
// when it would leave it. Every size is the window's outer size (its frame);
// every point is the frame's top-left corner. Divisions truncate toward zero.
// placeByFrame puts a window there by the frame the window manager gives it.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace morvi {

// Centred in `area`: left = area width div 2 - frame width div 2 from the
// area's left edge, likewise from the top.
QPoint centredIn(const QRect& area, const QSize& frame);

// To the right of `main`, touching it, and centred on it vertically:
// left = main's left + main's width, top = main's top + main's height div 2 -
// frame height div 2.
QPoint besideWindow(const QRect& main, const QSize& frame);

// Centred over `main`: left = main's left + (main's width - frame width) div 2,
// likewise for the top.
QPoint centredOver(const QRect& main, const QSize& frame);

// `topLeft` moved the least distance that brings a frame of this size inside
// `available` (the screen without its panels). A frame larger than the area
// keeps its left or top edge on the area's, so its title bar stays in reach.
QPoint keptOnScreen(const QPoint& topLeft, const QSize& frame, const QRect& available);

// The frame's outer size and where it goes: `where` maps the outer size to the
// frame's top-left corner.
using FramePlace = std::function<QPoint(const QSize& frame)>;

// Places `window` by its frame: the frame's top-left corner
// at `where`, kept on the screen where the frame's centre would land (when it
// would land on none, the screen of `reference`), within that screen's
// available area. The window is given the inner position that puts its frame
// there, so it need not move once the window manager has framed it. The
// frame's margins, before the window is on the screen, are asked of the
// window manager (which frames the window only as it maps it); otherwise, and
// where it gives no answer, they are the window system's. They are asked at
// every call: a window placed at each showing (the preview window, the about
// box) waits at each showing, up to kFrameAnswerLimit, for a window manager
// that does not answer. Makes the native window if there is none yet.
void placeByFrame(QWidget& window, const FramePlace& where, const QWidget& reference);

} // namespace morvi
