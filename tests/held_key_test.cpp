#include "platform/held_key.h"

#include <gtest/gtest.h>

using namespace morvi;

namespace {

LastHeldKey::KeyState keys(std::initializer_list<int> codes) {
    LastHeldKey::KeyState state;
    for (int c : codes) state.set(c);
    return state;
}

struct Poll {
    LastHeldKey::KeyState down;
    int expected;
};

struct HeldCase {
    const char* name;
    std::vector<Poll> polls;
};

class LastHeldKeyPolls : public ::testing::TestWithParam<HeldCase> {};

TEST_P(LastHeldKeyPolls, NamesTheKeyPressedLastWhileItIsHeld) {
    LastHeldKey tracker;
    for (size_t i = 0; i < GetParam().polls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tracker.update(GetParam().polls[i].down), GetParam().polls[i].expected);
    }
}

constexpr int esc = 9, f1 = 67, f2 = 68, a = 38;

INSTANTIATE_TEST_SUITE_P(
    Sequences, LastHeldKeyPolls,
    ::testing::Values(
        HeldCase{"nothing", {{keys({}), -1}, {keys({}), -1}}},
        // A key held across three polls is seen at each of them.
        HeldCase{"held",
                 {{keys({esc}), esc}, {keys({esc}), esc}, {keys({esc}), esc}, {keys({}), -1}}},
        // A later key takes over, and its release leaves nothing even though the
        // first key is still down.
        HeldCase{"later",
                 {{keys({esc}), esc}, {keys({esc, a}), a}, {keys({esc}), -1}, {keys({esc}), -1}}},
        // Pressed again after the other key, the first key is the last one again.
        HeldCase{"again",
                 {{keys({f1}), f1},
                  {keys({f1, f2}), f2},
                  {keys({f1}), -1},
                  {keys({}), -1},
                  {keys({f1}), f1}}},
        // Keys held before the first poll count as just pressed; the lowest wins.
        HeldCase{"together", {{keys({f2, f1}), f1}, {keys({f2}), -1}}},
        // Releasing an older key does not disturb the last one.
        HeldCase{"older released", {{keys({a}), a}, {keys({a, esc}), esc}, {keys({esc}), esc}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

} // namespace
