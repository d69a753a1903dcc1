#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <vector>
#include <xcb/xcb.h>

// Xlib's macros (None, Bool, Status, ...) clash with Qt's names: included last,
// for the display's name only (and the file is left out of unity batches).
#include <X11/Xlib.h>

namespace morvi {

namespace {

using Clock = std::chrono::steady_clock;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The largest margin taken as a frame: X coordinates are 16-bit.
constexpr uint32_t kLargestMargin = 32767;

xcb_atom_t atomNamed(xcb_connection_t* x, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a property of `type` on `window`; empty when the
// window or the property is missing or of another type.
std::vector<uint32_t> values32(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property,
                               xcb_atom_t type, uint32_t most) {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, property, type, 0, most), nullptr));
    if (!reply || reply->type != type || reply->format != 32) return {};
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

struct Atoms {
    xcb_atom_t supported, check, request, extents;
};

// A window manager runs and takes the question: its check window names
// itself (a window manager that has ended leaves a stale one behind) and it
// lists the question among the ones it supports.
bool windowManagerAnswers(xcb_connection_t* x, xcb_window_t root, const Atoms& atoms) {
    const std::vector<uint32_t> check = values32(x, root, atoms.check, XCB_ATOM_WINDOW, 1);
    if (check.size() != 1) return false;
    if (values32(x, check[0], atoms.check, XCB_ATOM_WINDOW, 1) != check) return false;
    const std::vector<uint32_t> supported = values32(x, root, atoms.supported, XCB_ATOM_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), atoms.request) != supported.end();
}

// _NET_FRAME_EXTENTS holds left, right, top and bottom, in device pixels.
std::optional<QMargins> extentsOf(xcb_connection_t* x, xcb_window_t window, const Atoms& atoms,
                                  qreal pixelRatio) {
    const std::vector<uint32_t> extents = values32(x, window, atoms.extents, XCB_ATOM_CARDINAL, 4);
    if (extents.size() != 4) return std::nullopt;
    if (std::any_of(extents.begin(), extents.end(), [](uint32_t e) { return e > kLargestMargin; }))
        return std::nullopt;
    const auto own = [pixelRatio](uint32_t e) { return int(std::lround(e / pixelRatio)); };
    return QMargins(own(extents[0]), own(extents[2]), own(extents[1]), own(extents[3]));
}

// Waits for the window manager to set the window's frame extents, until the
// deadline; true when it did.
bool waitForExtents(xcb_connection_t* x, xcb_window_t window, xcb_atom_t extents,
                    Clock::time_point deadline) {
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(x)) {
            const Reply<xcb_generic_event_t> event(raw);
            if ((raw->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) continue;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(raw);
            if (change->window == window && change->atom == extents &&
                change->state == XCB_PROPERTY_NEW_VALUE)
                return true;
        }
        if (xcb_connection_has_error(x) != 0) return false;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd ready{xcb_get_file_descriptor(x), POLLIN, 0};
        if (poll(&ready, 1, int(left)) < 0 && errno != EINTR) return false;
    }
}

// Qt's connection to the display, if it is on X11.
xcb_connection_t* qtConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The name of the display Qt's windows are on: the one the program was given,
// which need not be $DISPLAY.
QByteArray displayName() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (Display* display = x11->display()) return QByteArray(DisplayString(display));
    return qgetenv("DISPLAY");
}

} // namespace

std::optional<QMargins> askFrameMargins(const QWindow& window, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb") ||
        window.handle() == nullptr)
        return std::nullopt;
    const auto target = xcb_window_t(window.winId());
    xcb_connection_t* qt = qtConnection();
    if (qt == nullptr) return std::nullopt;
    // The window manager answers from the window's size hints and type as the
    // server holds them: Qt's latest requests (a fixed size set just before
    // the window is shown) must have reached it, so a round trip on Qt's
    // connection comes first.
    std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));

    // A connection of its own: the answer comes as an event, and Qt's
    // connection hands its events to Qt alone.
    const QByteArray name = displayName();
    const Connection x(xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr));
    if (xcb_connection_has_error(x.get()) != 0) return std::nullopt;

    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x.get(), xcb_get_geometry(x.get(), target), nullptr));
    if (!geometry) return std::nullopt;
    const xcb_window_t root = geometry->root;

    const Atoms atoms{
        atomNamed(x.get(), "_NET_SUPPORTED"), atomNamed(x.get(), "_NET_SUPPORTING_WM_CHECK"),
        atomNamed(x.get(), "_NET_REQUEST_FRAME_EXTENTS"), atomNamed(x.get(), "_NET_FRAME_EXTENTS")};
    if (!windowManagerAnswers(x.get(), root, atoms)) return std::nullopt;

    // Hear of the window's property changes on this connection, then ask.
    const uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x.get(), target, XCB_CW_EVENT_MASK, &propertyChanges);
    xcb_client_message_event_t question{};
    question.response_type = XCB_CLIENT_MESSAGE;
    question.format = 32;
    question.window = target;
    question.type = atoms.request;
    xcb_send_event(x.get(), 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&question));
    xcb_flush(x.get());

    if (!waitForExtents(x.get(), target, atoms.extents, deadline)) return std::nullopt;
    return extentsOf(x.get(), target, atoms, window.devicePixelRatio());
}

} // namespace morvi
