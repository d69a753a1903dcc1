// The colour buttons of the frame (Panel3), the ring's underline (Panel4), the
// centre picture (Panel5) and the ink (SpeedButton33) share one colour dialog
// that none of them presets: it opens on the colour last chosen in it by any
// of them, black before the first choice, and Cancel keeps that colour. Driven
// through the program's own dialogs (QtDialogs) and Qt's colour dialog, which
// each click opens and the test answers from inside its modal loop.
#include "editor/colour_swatch.h"
#include "editor/qt_dialogs.h"
#include "editor/up_down.h"
#include "support/editor_fixture.h"
#include "support/watchdog.h"

#include <QColorDialog>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

namespace morvi {
namespace {

using testing_support::testWindowOptions;

// The program's dialogs, but with the message boxes recorded, not shown: a
// message here would otherwise wait for a user.
class ProgramDialogs : public QtDialogs {
  public:
    QStringList messages;
    void message(const QString& text) override { messages << text; }
    void error(const QString& text) override { messages << text; }
    bool confirm(const QString& text) override {
        messages << text;
        return false;
    }
};

// What the user does in the colour dialog: picks a colour and confirms it, or
// looks at another colour and cancels.
struct Answer {
    std::optional<TColor> chosen; // nothing: cancelled
};
const Answer kCancel{};
Answer choose(TColor colour) {
    return {colour};
}

// A colour the user looks at before cancelling; never one a step chooses.
const TColor kLookedAt = makeTColor(0, 160, 0);

// Answers the colour dialog that `click` opens, from inside the dialog's modal
// loop. Gives the colour the dialog opened on; nothing when no dialog opened.
std::optional<TColor> answerColourDialog(const std::function<void()>& click, Answer answer) {
    std::optional<TColor> openedOn;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QColorDialog*>(window);
            if (dialog == nullptr || !dialog->isVisible()) continue;
            poll.stop();
            openedOn = fromQRgb(dialog->currentColor().rgb());
            if (answer.chosen) {
                dialog->setCurrentColor(QColor::fromRgb(toQRgb(*answer.chosen)));
                dialog->accept();
            } else {
                dialog->setCurrentColor(QColor::fromRgb(toQRgb(kLookedAt)));
                dialog->reject();
            }
            return;
        }
    });
    poll.start(0);
    testing_support::withinSeconds(60, "answering the colour dialog", click);
    poll.stop();
    return openedOn;
}

class SharedColourDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { startProgram(); }

    // A new program, whose dialogs have seen no choice yet.
    void startProgram() {
        window.reset();
        state = std::make_unique<SealState>();
        dialogs = std::make_unique<ProgramDialogs>();
        window = std::make_unique<MainWindow>(*state, *dialogs, random,
                                              testWindowOptions(workingFolder.path()));
        ASSERT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'\n').toStdString();
    }

    void click(const char* button) {
        auto* target = window->findChild<QWidget*>(QLatin1String(button));
        ASSERT_NE(target, nullptr) << button;
        QTest::mouseClick(target, Qt::LeftButton);
    }
    std::optional<TColor> clickAndAnswer(const char* button, Answer answer) {
        return answerColourDialog([&] { click(button); }, answer);
    }
    // The colour the button stands for: its swatch, or the ink for "Выбрать".
    TColor buttonColour(const char* button) {
        if (qstrcmp(button, "SpeedButton33") == 0) return state->inkColour;
        auto* swatch = window->findChild<ColourSwatch*>(QLatin1String(button));
        EXPECT_NE(swatch, nullptr) << button;
        return swatch != nullptr ? swatch->colour() : kWhite;
    }

    QTemporaryDir workingFolder;
    RandomGenerator random{12345};
    std::unique_ptr<SealState> state;
    std::unique_ptr<ProgramDialogs> dialogs;
    std::unique_ptr<MainWindow> window;
};

constexpr TColor kBlack = 0;
const TColor kRed = makeTColor(255, 0, 0);
const TColor kBlue = makeTColor(0, 0, 255);
const TColor kInk = makeTColor(18, 52, 86);

struct Step {
    const char* button;
    Answer answer;
    TColor opensOn;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

TEST_F(SharedColourDialogTest, OpensOnTheColourLastChosenInAnyButton) {
    const Sequence sequences[] = {
        {.name = "at start-up every button opens on black",
         .steps = {{"Panel3", kCancel, kBlack},
                   {"Panel4", kCancel, kBlack},
                   {"Panel5", kCancel, kBlack},
                   {"SpeedButton33", kCancel, kBlack}}},
        {.name = "red chosen at the frame: the others open on red",
         .steps = {{"Panel3", choose(kRed), kBlack},
                   {"Panel4", kCancel, kRed},
                   {"Panel5", kCancel, kRed},
                   {"SpeedButton33", kCancel, kRed}}},
        {.name = "a cancelled dialog keeps red",
         .steps = {{"Panel3", choose(kRed), kBlack},
                   {"Panel4", kCancel, kRed},
                   {"Panel4", kCancel, kRed},
                   {"Panel3", kCancel, kRed}}},
        {.name = "blue chosen for the ink: the frame opens on blue",
         .steps = {{"Panel3", choose(kRed), kBlack},
                   {"SpeedButton33", choose(kBlue), kRed},
                   {"Panel3", kCancel, kBlue}}},
        {.name = "the ink's colour reaches the frame, the frame's the ink",
         .steps = {{"SpeedButton33", choose(kInk), kBlack},
                   {"Panel3", choose(kRed), kInk},
                   {"SpeedButton33", kCancel, kRed}}},
        {.name = "black chosen again opens on black",
         .steps = {{"Panel5", choose(kRed), kBlack},
                   {"Panel4", choose(kBlack), kRed},
                   {"Panel5", kCancel, kBlack}}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        startProgram();
        for (size_t i = 0; i < sequence.steps.size(); ++i) {
            const Step& step = sequence.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i + 1 << ": " << step.button);
            const TColor before = buttonColour(step.button);
            const std::optional<TColor> openedOn = clickAndAnswer(step.button, step.answer);
            ASSERT_TRUE(openedOn) << "no colour dialog opened";
            EXPECT_EQ(*openedOn, step.opensOn);
            EXPECT_EQ(buttonColour(step.button), step.answer.chosen.value_or(before));
        }
        EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'\n').toStdString();
    }
}

// Only a choice in the dialog moves the colour it opens on: not the ink's
// sliders, not another ring or picture slot with colours of its own.
TEST_F(SharedColourDialogTest, OtherWaysOfSettingAColourLeaveTheDialogsColour) {
    ASSERT_TRUE(clickAndAnswer("Panel4", choose(kRed)));
    window->findChild<QSlider*>(QStringLiteral("TrackBar2"))->setValue(90);
    ASSERT_EQ(state->inkColour, makeTColor(90, 0, 0));
    EXPECT_EQ(clickAndAnswer("SpeedButton33", kCancel), kRed);

    window->findChild<UpDown*>(QStringLiteral("UpDown21"))->downArrow()->click();
    window->findChild<UpDown*>(QStringLiteral("UpDown32"))->downArrow()->click();
    ASSERT_EQ(state->selectedRing, 2);
    ASSERT_EQ(buttonColour("Panel4"), kBlack);
    ASSERT_EQ(buttonColour("Panel5"), kBlack);
    EXPECT_EQ(clickAndAnswer("Panel4", kCancel), kRed);
    EXPECT_EQ(clickAndAnswer("Panel5", kCancel), kRed);
}

} // namespace
} // namespace morvi
