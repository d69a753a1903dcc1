/*
 * Runs designFileName over a table of name pairs, the chosen one and the one expected back; a
 * further rule is tested by adding a pair.
 */
#include "model/design_file_name.h"

#include <gtest/gtest.h>

using namespace morvi;

namespace {

struct NameCase {
    const char* chosen;
    const char* used;
};

class DesignFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DesignFileName, AppendsTheExtensionOnlyWhereItOccursNowhere) {
    // Both sides are decoded as UTF-8, which the Cyrillic pair needs.
    EXPECT_EQ(designFileName(QString::fromUtf8(GetParam().chosen)),
              QString::fromUtf8(GetParam().used));
}

// Each pair runs as a test of its own, so one failure does not hide the others. An empty name
// gives the bare extension.
INSTANTIATE_TEST_SUITE_P(
    Names, DesignFileName,
    ::testing::Values(NameCase{"seal", "seal.m80"}, NameCase{"seal.m80", "seal.m80"},
                      // The search is case-sensitive.
                      NameCase{"seal.M80", "seal.M80.m80"},
                      // Anywhere in the name counts, not only at the end.
                      NameCase{"a.m80x", "a.m80x"},
                      NameCase{"/home/user/old.m80/seal", "/home/user/old.m80/seal"},
                      NameCase{"/home/user/designs/seal", "/home/user/designs/seal.m80"},
                      NameCase{"печать", "печать.m80"}, NameCase{"seal.", "seal..m80"},
                      NameCase{"seal.m8", "seal.m8.m80"}, NameCase{".m80", ".m80"},
                      NameCase{"", ".m80"}));

} // namespace
