#pragma once
// The frame a window manager will put around a top-level window, asked of it
// before the window is shown, so that the window can be placed by its frame
// and appear where it belongs instead of moving once the frame is known. On
// X11 the question is the EWMH message _NET_REQUEST_FRAME_EXTENTS and the
// answer the window's _NET_FRAME_EXTENTS.
#include <QMargins>
#include <chrono>
#include <optional>

class QWindow;

namespace morvi {

// How long one question waits for the window manager's answer at most; a
// window manager that answers does so within milliseconds, a busy machine
// may stall it for a good part of a second.
inline constexpr std::chrono::milliseconds kFrameAnswerLimit{1000};

// The frame margins (left, top, right, bottom, in the window's own pixels, as
// Qt's geometry counts them) the window manager announces for `window`, a top-level window whose
// native window exists and is not shown yet. Empty where there is no answer: not an X11 session, no
// window manager, one that does not take the question, an answer that is no frame (a margin beyond
// the X coordinate range), or none within `limit`.
// Each call asks again and remembers nothing: a window manager that takes the
// question and never answers holds back every call, each by `limit`. The wait
// for the answer ends `limit` after the call; what comes before it (a
// connection of its own and a few round trips to the X server, which a running
// server answers at once) is not cut short.
std::optional<QMargins> askFrameMargins(const QWindow& window,
                                        std::chrono::milliseconds limit = kFrameAnswerLimit);

} // namespace morvi
