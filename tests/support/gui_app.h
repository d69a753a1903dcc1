#pragma once
// Fonts and glyph drawing need the application object. Tests and benchmarks
// create one on the offscreen platform (unless another is chosen), once.
#include <QGuiApplication>

#include <string>

namespace morvi::testing_support {

// Creates the application object, an App, for the program `name`; it lives
// until the process ends, and so do the arguments it keeps.
template <typename App> void createApplication(const char* name) {
    static std::string* program = new std::string(name);
    static int argc = 1;
    static char* argv[] = {program->data(), nullptr};
    new App(argc, argv);
}

inline void ensureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    createApplication<QGuiApplication>("morvi_test");
}

} // namespace morvi::testing_support
