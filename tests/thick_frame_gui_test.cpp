// A picture frame far thicker than any seal, typed into "Толщина" (Edit4) or
// read from a design file, on a circle and on a polyline of one side; and every
// picture band far beyond any seal (the frame, a ring's underline) on every
// kind of outline, its thickness or outline size typed key by key: the
// preview and "Создать" end in seconds, as for any other design.
#include "editor/design_file_commands.h"
#include "editor/finishing_page.h"
#include "editor/preview_window.h"
#include "model/param_file.h"
#include "support/editor_fixture.h"
#include "support/outsized_bands.h"
#include "support/sample_designs.h"
#include "support/typing.h"
#include "support/watchdog.h"

#include <QCheckBox>
#include <QLocale>
#include <QToolButton>
#include <string>

namespace morvi {
namespace {

using testing_support::EditorFixture;
using testing_support::withinSeconds;

// The thicknesses typed or stored; each used to keep "Создать" busy for hours.
const char* const kThicknesses[] = {"1e18", "2147483648", "6.7e13", "2.7e27"};

class ThickFrameTest : public EditorFixture {
  protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c()); // the texts above use a decimal point
        EditorFixture::SetUp();
        window->show();
        window->notebook().setCurrentIndex(3); // "Форма"
    }

    void clickOutline(int x, int y, Qt::MouseButton button) {
        QWidget* editor = control("sform");
        sendMouse(editor, QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
        sendMouse(editor, QEvent::MouseButtonPress, x, y, button, button);
        sendMouse(editor, QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
    }
    // The polyline tool, two left clicks and a right click: one side.
    void drawOneSide() {
        clickTool("SpeedButton4");
        clickOutline(40, 50, Qt::LeftButton);
        clickOutline(110, 95, Qt::LeftButton);
        clickOutline(110, 95, Qt::RightButton);
        ASSERT_EQ(state->shapeKind, kShapePolyline);
        ASSERT_EQ(state->sideCount, 1);
    }
    // The preview that the redraw delay makes, then "Создать", each watched.
    void renderBoth(const std::string& what) {
        withinSeconds(20, what + ": preview", [&] { waitUntilDelayIdle(); });
        withinSeconds(20, what + ": Создать", [&] { clickTool("SpeedButton3"); });
        EXPECT_TRUE(window->finishingPage().commands().sealCreated()) << what;
        EXPECT_TRUE(dialogs.messages.isEmpty()) << what;
        EXPECT_TRUE(dialogs.errors.isEmpty()) << what;
    }
};

TEST_F(ThickFrameTest, TypedThicknessRendersInBoundedTime) {
    clickTool("SpeedButton35"); // the preview window, so that the delay renders
    control<QCheckBox>("CheckBox1")->click();
    for (const bool oneSide : {false, true}) {
        if (oneSide) drawOneSide();
        for (const char* text : kThicknesses) {
            const std::string what = std::string(oneSide ? "one side, " : "circle, ") + text;
            field("Edit4")->setText(QString::fromLatin1(text));
            ASSERT_EQ(state->frameStyle.thickness, QString::fromLatin1(text).toDouble()) << what;
            renderBoth(what);
        }
    }
}

TEST_F(ThickFrameTest, ThicknessReadFromAFileRendersInBoundedTime) {
    clickTool("SpeedButton35");
    for (const bool oneSide : {false, true}) {
        for (const char* text : kThicknesses) {
            const std::string what = std::string(oneSide ? "one side, " : "circle, ") + text;
            auto design = std::make_unique<SealState>();
            design->controls.pictureFrame = true;
            design->frameStyle.thickness = QString::fromLatin1(text).toDouble();
            if (oneSide) {
                testing_support::setPolyline(*design, {{-10, -5, 10, 5}});
                design->shapeReady = false;
            }
            const QString path =
                writeIn(QStringLiteral("thick.m80"),
                        writeParameterFile(recordFromState(*design, StoredRenderValues{})));
            ASSERT_TRUE(window->designFiles().openFrom(path)) << what;
            ASSERT_EQ(state->frameStyle.thickness, QString::fromLatin1(text).toDouble()) << what;
            ASSERT_TRUE(state->controls.pictureFrame) << what;
            renderBoth(what);
        }
    }
}

// The rows of the band table, each typed into the window: the design, with
// the value at an ordinary size, is opened from a file; the value is typed
// into its field key by key; the preview (140 pixels) and "Создать" (2800
// pixels, 700 under the sanitizers) follow, each watched.
class OutsizedBandTyped : public EditorFixture,
                          public ::testing::WithParamInterface<testing_support::OutsizedBand> {
  protected:
    // Far above what any row takes under the sanitizers on a loaded machine;
    // what it catches is a rendering that does not end.
    static constexpr int kWatchdogSeconds = 120;

    void SetUp() override {
        QLocale::setDefault(QLocale::c()); // the values use a decimal point
        EditorFixture::SetUp();
        window->show();
        clickTool("SpeedButton35"); // the preview window, so that the delay renders
    }
};

TEST_P(OutsizedBandTyped, RendersInBoundedTimeAtBothSizes) {
    const testing_support::OutsizedBand& row = GetParam();
    const std::string what = row.name();
    auto design = std::make_unique<SealState>();
    testing_support::placeBeforeTyping(*design, row);
    const QString path =
        writeIn(QStringLiteral("band.m80"),
                writeParameterFile(recordFromState(*design, StoredRenderValues{})));
    ASSERT_TRUE(window->designFiles().openFrom(path)) << what;
    withinSeconds(kWatchdogSeconds, what + ": preview before typing",
                  [&] { waitUntilDelayIdle(); });

    QLineEdit* typed = field(testing_support::typedField(row));
    ASSERT_TRUE(typed->isEnabled()) << what;
    typed->selectAll();
    testing_support::typeText(typed, QString::fromLatin1(row.value->text));
    ASSERT_EQ(testing_support::typedValue(*state, row), row.number()) << what;
    // An exponent's "e" on its own is no number yet: the field said so.
    dialogs.errors.clear();

    withinSeconds(kWatchdogSeconds, what + ": preview", [&] { waitUntilDelayIdle(); });
    EXPECT_EQ(window->previewWindow().image().width(), 140) << what;
    withinSeconds(kWatchdogSeconds, what + ": Создать", [&] { clickTool("SpeedButton3"); });
    const FinishingCommands& commands = window->finishingPage().commands();
    EXPECT_TRUE(commands.sealCreated()) << what;
    EXPECT_EQ(commands.bitmap().width(), testing_support::kLargestFinalPx) << what;
    EXPECT_TRUE(dialogs.messages.isEmpty()) << what;
    EXPECT_TRUE(dialogs.errors.isEmpty()) << what;
}

INSTANTIATE_TEST_SUITE_P(Bands, OutsizedBandTyped,
                         ::testing::ValuesIn(testing_support::outsizedBands()),
                         [](const ::testing::TestParamInfo<testing_support::OutsizedBand>& info) {
                             return info.param.name();
                         });

} // namespace
} // namespace morvi
