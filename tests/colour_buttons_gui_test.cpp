// The colour buttons of the frame (Panel3), the ring's underline (Panel4), the
// centre picture (Panel5) and the ink (SpeedButton33) share one colour dialog;
// each opens it on its own colour, not on the colour chosen last anywhere.
#include "editor/up_down.h"
#include "support/editor_fixture.h"

#include <QSlider>
#include <QToolButton>
#include <gtest/gtest.h>

namespace morvi {
namespace {

using testing_support::EditorFixture;

class ColourButtonsTest : public EditorFixture {};

TEST_F(ColourButtonsTest, EachButtonOpensTheDialogOnItsOwnColour) {
    const struct {
        const char* button;
        TColor chosen;
    } buttons[] = {
        {"Panel3", makeTColor(200, 0, 0)},
        {"Panel4", makeTColor(0, 200, 0)},
        {"Panel5", makeTColor(0, 0, 200)},
        {"SpeedButton33", makeTColor(40, 50, 60)},
    };
    for (const auto& b : buttons) {
        dialogs.colourAnswers.push_back(b.chosen);
        click<QWidget>(b.button);
    }
    ASSERT_TRUE(dialogs.colourAnswers.empty());
    // The ink moves on by its red slider after its dialog.
    control<QSlider>("TrackBar2")->setValue(90);
    ASSERT_EQ(state->inkColour, makeTColor(90, 50, 60));

    dialogs.colourInitials.clear();
    for (const auto& b : buttons) click<QWidget>(b.button); // each cancelled
    EXPECT_EQ(dialogs.colourInitials,
              (std::vector<TColor>{makeTColor(200, 0, 0), makeTColor(0, 200, 0),
                                   makeTColor(0, 0, 200), makeTColor(90, 50, 60)}));

    // The next ring and the next centre picture have colours of their own.
    control<UpDown>("UpDown21")->downArrow()->click();
    control<UpDown>("UpDown32")->downArrow()->click();
    ASSERT_EQ(state->selectedRing, 2);
    dialogs.colourInitials.clear();
    click<QWidget>("Panel4");
    click<QWidget>("Panel5");
    EXPECT_EQ(dialogs.colourInitials, (std::vector<TColor>{0, 0}));
}

} // namespace
} // namespace morvi
