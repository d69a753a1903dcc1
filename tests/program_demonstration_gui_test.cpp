/*
 * Checks how a recording or showing mode is asked for and what happens when it cannot run. One
 * parameterised test builds the demonstration object from an argument list and the design's flag,
 * then counts the messages left in a recording dialogs object. The other sets two environment
 * variables, calls the function that picks Qt's platform and reads the result back, while guards
 * created first put both variables back at the end.
 */
#include "editor/program_demonstration.h"
#include "model/seal_state.h"
#include "support/recording_dialogs.h"
#include "support/widget_app.h"

#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

using namespace morvi;
using morvi::testing_support::RecordingDialogs;

namespace {

const QString kNeedsX11 =
    QStringLiteral("Запись и показ демонстрации возможны только в сеансе X11.");

struct ProgramCase {
    QStringList arguments;
    bool demoTicked; // the design's hidden "Demo" box
    int messages;
};

class ProgramDemonstrationModes : public ::testing::TestWithParam<ProgramCase> {};

// The tests run offscreen, as the program does without X11: a mode asked for
// says so once, and nothing else happens.
TEST_P(ProgramDemonstrationModes, AskForAModeFromTheArgumentsOrTheHiddenBox) {
    // The window, design and dialogs are declared before the demonstration that is given them, so
    // they are destroyed after it.
    QWidget window;
    (new QTextEdit(&window))->setObjectName(QStringLiteral("Editor1"));
    auto design = std::make_unique<SealState>();
    design->controls.demo = GetParam().demoTicked;
    RecordingDialogs dialogs;
    ProgramDemonstration demonstration(window, *design, dialogs, GetParam().arguments);
    EXPECT_EQ(dialogs.messages.size(), GetParam().messages);
    if (!dialogs.messages.isEmpty()) {
        EXPECT_EQ(dialogs.messages[0], kNeedsX11);
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_FALSE(demonstration.demonstration().tickTimer().isActive());
}

// A mode is matched exactly: "REC" asks for nothing, while a further argument after "demo" does no
// harm. The empty list lacks even the program name, so the arguments must be counted before one is
// read.
INSTANTIATE_TEST_SUITE_P(Arguments, ProgramDemonstrationModes,
                         ::testing::Values(ProgramCase{{"morvi"}, false, 0},
                                           ProgramCase{{"morvi", "rec"}, false, 1},
                                           ProgramCase{{"morvi", "demo", "x"}, false, 1},
                                           ProgramCase{{"morvi", "REC"}, false, 0},
                                           ProgramCase{{"morvi"}, true, 1},
                                           ProgramCase{{}, false, 0}));

// Restores an environment variable when the test ends.
class SavedVariable {
  public:
    // qgetenv returns an empty array both for an unset variable and for one set to nothing, so
    // had_ keeps the two apart for the destructor.
    explicit SavedVariable(const char* name)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
    ~SavedVariable() {
        if (had_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* name_;
    bool had_;
    QByteArray value_;
};

struct PlatformCase {
    const char* argument;
    const char* display; // null: unset
    const char* platform;
    const char* chosen; // QT_QPA_PLATFORM afterwards; null: unset
};

class PreferX11 : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PreferX11, OnlyForAModeWithAnXServerAndNoPlatformChosen) {
    SavedVariable display("DISPLAY");
    SavedVariable platform("QT_QPA_PLATFORM");
    const PlatformCase& c = GetParam();
    // Each variable is set or removed explicitly, so the session that runs the tests cannot
    // influence a case.
    if (c.display)
        qputenv("DISPLAY", c.display);
    else
        qunsetenv("DISPLAY");
    if (c.platform)
        qputenv("QT_QPA_PLATFORM", c.platform);
    else
        qunsetenv("QT_QPA_PLATFORM");

    preferX11ForDemonstration(QString::fromUtf8(c.argument));
    if (c.chosen)
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), QByteArray(c.chosen));
    else
        EXPECT_FALSE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
}

// With a mode and a display, xcb is chosen only while no platform is set: "wayland" stays
// "wayland".
INSTANTIATE_TEST_SUITE_P(Sessions, PreferX11,
                         ::testing::Values(PlatformCase{"rec", ":0", nullptr, "xcb"},
                                           PlatformCase{"demo", ":1", nullptr, "xcb"},
                                           PlatformCase{"", ":0", nullptr, nullptr},
                                           PlatformCase{"Rec", ":0", nullptr, nullptr},
                                           PlatformCase{"rec", nullptr, nullptr, nullptr},
                                           PlatformCase{"rec", ":0", "wayland", "wayland"},
                                           PlatformCase{"demo", ":0", "offscreen", "offscreen"}));

} // namespace
