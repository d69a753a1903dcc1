// A picture frame far thicker than any seal, typed into "Толщина" (Edit4) or
// read from a design file, on a circle and on a polyline of one side: the
// preview and "Создать" end in seconds, as for any other design.
#include "editor/design_file_commands.h"
#include "editor/finishing_page.h"
#include "model/param_file.h"
#include "support/editor_fixture.h"
#include "support/sample_designs.h"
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

} // namespace
} // namespace morvi
