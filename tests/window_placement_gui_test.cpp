// The windows stay on the screen when large fonts (144 dpi) make the main
// window about as wide as a 1280 x 1024 screen.
#include "editor/about_box.h"
#include "editor/preview_window.h"
#include "support/editor_fixture.h"

#include <QAction>
#include <QScreen>
#include <QToolButton>

namespace morvi {
namespace {

// Set before the application object exists: the offscreen platform with one
// 1280 x 1024 screen, and fonts at 144 dpi.
[[maybe_unused]] const bool kLargeFontsOnASmallScreen = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" MORVI_TEST_DATA "/offscreen_screen.json");
    qputenv("QT_FONT_DPI", "144");
    return true;
}();

using testing_support::EditorFixture;

class WindowPlacementGuiTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        ASSERT_NE(window->screen(), nullptr);
        // 144 dpi scales the window by 1.5: the screen is 1280 x 1024 device
        // pixels, fewer of the window's own.
        ASSERT_DOUBLE_EQ(window->screen()->devicePixelRatio(), 1.5);
        screen = window->screen()->availableGeometry();
        ASSERT_EQ(window->screen()->geometry().width(), 1280 * 2 / 3);
        window->show();
    }

    // The main window may be wider than the screen; its left and top edges
    // stay on it all the same, and so does the rest where it fits.
    void expectMainOnScreen() {
        const QRect main = window->frameGeometry();
        EXPECT_GE(main.left(), screen.left());
        EXPECT_GE(main.top(), screen.top());
        if (main.width() <= screen.width()) {
            EXPECT_LE(main.right(), screen.right());
        }
        if (main.height() <= screen.height()) {
            EXPECT_LE(main.bottom(), screen.bottom());
        }
    }
    void showPreview() {
        QTest::mouseClick(control<QToolButton>("SpeedButton35"), Qt::LeftButton);
        ASSERT_TRUE(window->previewWindow().isVisible());
    }
    void showAbout() {
        window->findChild<QAction*>("N10")->trigger();
        ASSERT_TRUE(window->aboutBox().isVisible());
    }

    QRect screen;
};

TEST_F(WindowPlacementGuiTest, LargeFontsMakeTheWindowAsWideAsTheScreen) {
    // The case this file is about: centred by the plain formula, the window
    // would start left of the screen.
    const QRect frame = window->frameGeometry();
    EXPECT_GT(frame.width(), screen.width() * 9 / 10) << frame.width() << " of " << screen.width();
}

TEST_F(WindowPlacementGuiTest, StartUpKeepsTheMainWindowOnTheScreen) {
    expectMainOnScreen();
}

TEST_F(WindowPlacementGuiTest, PreviewStaysOnTheScreenBesideAWideWindow) {
    showPreview();
    EXPECT_TRUE(screen.contains(window->previewWindow().frameGeometry()))
        << window->previewWindow().frameGeometry().x();
}

TEST_F(WindowPlacementGuiTest, AboutBoxStaysOnTheScreenOverAWindowMovedPartlyOffIt) {
    for (const QPoint& corner : {QPoint(-700, -400), QPoint(1100, 900)}) {
        window->move(corner);
        showAbout();
        EXPECT_TRUE(screen.contains(window->aboutBox().frameGeometry())) << corner.x();
        window->aboutBox().hide();
        showPreview();
        EXPECT_TRUE(screen.contains(window->previewWindow().frameGeometry())) << corner.x();
        QTest::mouseClick(control<QToolButton>("SpeedButton35"), Qt::LeftButton);
    }
}

} // namespace
} // namespace morvi
