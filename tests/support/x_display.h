#pragma once
// Tests on a real X server: the virtual one that the suite starts
// (scripts/start-xvfb.sh) and names in MORVI_TEST_DISPLAY, the one with a
// window manager named in MORVI_TEST_WM_DISPLAY, and the application object on
// them. Without the variable the tests skip, so that they never touch a
// developer's own session.
#include "support/gui_app.h"

#include <QByteArray>
#include <QtGlobal>

namespace morvi::testing_support {

inline constexpr const char* kNoTestDisplay = "MORVI_TEST_DISPLAY names no test X server";

// The test X server's display; empty when there is none.
inline QByteArray testDisplay() {
    return qgetenv("MORVI_TEST_DISPLAY");
}

inline constexpr const char* kNoWindowManagerDisplay =
    "MORVI_TEST_WM_DISPLAY names no test X server with a window manager";

// The display of the test X server where a window manager (openbox) runs;
// empty when there is none.
inline QByteArray testDisplayWithWindowManager() {
    return qgetenv("MORVI_TEST_WM_DISPLAY");
}

// Creates the application object, an App, on `display` through xcb.
template <typename App> void startApplicationOn(const QByteArray& display) {
    qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    createApplication<App>("morvi_x11_test");
}

} // namespace morvi::testing_support
