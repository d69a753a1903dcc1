#pragma once
// Fonts and glyph drawing need the application object. Tests and benchmarks
// create one on the offscreen platform (unless another is chosen), once.
#include <QGuiApplication>

namespace morvi::testing_support {

inline void ensureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "morvi_test";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives until the process ends
}

} // namespace morvi::testing_support
