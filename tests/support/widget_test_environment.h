#pragma once
// Include in a test file whose tests create widgets: it makes sure a
// QApplication exists (on the offscreen platform unless another is chosen)
// before the first test runs.
#include <QApplication>
#include <gtest/gtest.h>

namespace morvi::testing_support {

inline void ensureWidgetApplication() {
    if (QApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "morvi_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives until the process ends
}

class WidgetEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { ensureWidgetApplication(); }
};

[[maybe_unused]] inline ::testing::Environment* const kWidgetEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

} // namespace morvi::testing_support
