#pragma once
// Include in a test file whose tests draw text: it makes sure the application
// object exists before the first test runs.
#include "support/gui_app.h"

#include <gtest/gtest.h>

namespace morvi::testing_support {

class GuiEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { ensureGuiApplication(); }
};

[[maybe_unused]] inline ::testing::Environment* const kGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace morvi::testing_support
