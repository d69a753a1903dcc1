#pragma once
// Widget tests need the QApplication (not only a QGuiApplication); include this
// in a *_gui_test.cpp so the application object exists before the first test.
// The tests run on the offscreen platform unless another one is chosen.
#include "support/gui_app.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace morvi::testing_support {

inline void ensureWidgetApplication() {
    if (QApplication::instance() != nullptr) return;
    // One 1280 x 1024 screen, as ctest gives the tests (tests/CMakeLists.txt).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM",
                "offscreen:configfile=" MORVI_TEST_DATA "/offscreen_screen.json");
    createApplication<QApplication>("morvi_gui_test");
}

class WidgetEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { ensureWidgetApplication(); }
};

[[maybe_unused]] inline ::testing::Environment* const kWidgetEnvironment =
    ::testing::AddGlobalTestEnvironment(new WidgetEnvironment);

} // namespace morvi::testing_support
