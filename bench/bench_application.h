#pragma once
// The widget benchmarks need the application object, on the offscreen platform
// unless another is chosen; made once per program.
#include <QApplication>

namespace morvi::bench {

inline QCoreApplication* ensureApplication() {
    if (QApplication::instance() != nullptr) return QApplication::instance();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "morvi_bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
}

} // namespace morvi::bench
