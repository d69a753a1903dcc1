// The windows placed by their frames under a real window manager: openbox on
// the test X server that scripts/test.sh names in MORVI_TEST_WM_DISPLAY. Each
// window's frame is read back from the X server (the window manager's frame
// window), not from Qt: the main window centred on the screen, the preview
// window touching its right edge and centred on it vertically, the about box
// centred over it. Without MORVI_TEST_WM_DISPLAY the tests are skipped.
#include "editor/about_box.h"
#include "editor/preview_window.h"
#include "editor/qt_dialogs.h"
#include "support/editor_fixture.h"
#include "support/x_display.h"

#include <QAction>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace morvi {
namespace {

using testing_support::eventually;

// Set before the application object exists: the xcb platform on the display
// with the window manager.
[[maybe_unused]] const bool kOnTheWindowManagersDisplay = [] {
    const QByteArray display = testing_support::testDisplayWithWindowManager();
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    return true;
}();

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The outer rectangle of `window` on the X server: the window manager's frame
// window, the ancestor just below the root. Empty while the window is not
// framed (not shown yet, or hidden: the window manager takes the frame away).
std::optional<QRect> frameOnServer(const QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || window.windowHandle() == nullptr) return std::nullopt;
    xcb_connection_t* x = x11->connection();
    const auto client = xcb_window_t(window.winId());
    xcb_window_t outer = client;
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(x, xcb_query_tree(x, outer), nullptr), &std::free);
        if (!tree) return std::nullopt;
        if (tree->parent == tree->root) break;
        outer = tree->parent;
    }
    if (outer == client) return std::nullopt;
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x, xcb_get_geometry(x, outer), nullptr), &std::free);
    if (!geometry) return std::nullopt;
    const int border = geometry->border_width;
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border,
                 geometry->height + 2 * border);
}

class WindowPlacementWmTest : public testing_support::EditorFixture {
  protected:
    void SetUp() override {
        if (testing_support::testDisplayWithWindowManager().isEmpty())
            GTEST_SKIP() << testing_support::kNoWindowManagerDisplay;
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        EditorFixture::SetUp();
        ASSERT_NE(window->screen(), nullptr);
        screen = window->screen()->availableGeometry();
        window->show();
        activateMain();
        main = framed(*window);
    }

    // Makes the main window the active one and waits until it is: activating
    // it hides the about box, so the activation must not come after the box
    // is shown.
    void activateMain() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), testing_support::kEventTimeoutMs));
    }

    // The frame of `shown` once the window manager has framed it and Qt has
    // heard of the frame, so that what follows starts from a settled window.
    QRect framed(const QWidget& shown) {
        std::optional<QRect> frame;
        const bool settled = eventually([&] {
            frame = frameOnServer(shown);
            return frame && *frame == shown.frameGeometry();
        });
        EXPECT_TRUE(settled) << "on the server " << (frame ? frame->x() : -1) << ","
                             << (frame ? frame->y() : -1) << "; Qt " << shown.frameGeometry().x()
                             << "," << shown.frameGeometry().y();
        // A frame wider and taller than the window: the window manager framed it.
        EXPECT_GT(frame.value_or(QRect()).width(), shown.width());
        EXPECT_GT(frame.value_or(QRect()).height(), shown.height());
        return frame.value_or(QRect());
    }

    // Moves the main window's frame to `topLeft` and waits until it is there.
    void moveMainTo(const QPoint& topLeft) {
        window->move(topLeft);
        EXPECT_TRUE(eventually([&] {
            const std::optional<QRect> frame = frameOnServer(*window);
            return frame && frame->topLeft() == topLeft && *frame == window->frameGeometry();
        })) << topLeft.x()
            << "," << topLeft.y();
        main = framed(*window);
    }

    void togglePreview() {
        QTest::mouseClick(control<QToolButton>("SpeedButton35"), Qt::LeftButton);
    }

    QRect screen;
    QRect main;
};

TEST_F(WindowPlacementWmTest, StartUpCentresTheMainWindowsFrameOnTheScreen) {
    EXPECT_EQ(main.left(), screen.left() + screen.width() / 2 - main.width() / 2);
    EXPECT_EQ(main.top(), screen.top() + screen.height() / 2 - main.height() / 2);
}

// With no temporary folder to be had (/proc takes none), the start-up tells
// the user in the program's own message box, which the test closes once it is
// up. The main window lands where it does without the message.
TEST_F(WindowPlacementWmTest, StartUpMessageLeavesTheMainWindowWhereItGoesWithout) {
    const QRect without = main;
    window.reset();
    const std::optional<QByteArray> tmpdir =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    qputenv("TMPDIR", "/proc");
    QtDialogs programDialogs;
    int messages = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !frameOnServer(*box)) return;
        ++messages;
        box->accept();
    });
    closer.start(10);
    state = std::make_unique<SealState>();
    window = std::make_unique<MainWindow>(*state, programDialogs, random,
                                          testing_support::testWindowOptions(emptyFolder.path()));
    if (tmpdir)
        qputenv("TMPDIR", *tmpdir);
    else
        qunsetenv("TMPDIR");
    EXPECT_FALSE(window->tempFolder().available());
    window->show();
    EXPECT_TRUE(eventually([&] { return messages == 1; })) << messages << " messages";
    const QRect with = framed(*window);
    EXPECT_EQ(with.topLeft(), without.topLeft()) << with.x() << "," << with.y();
    EXPECT_EQ(messages, 1);
    window.reset(); // before the dialogs it was given
}

// Where the main window's frame is when a window is shown beside or over it:
// where the start-up put it, then moved elsewhere. The second time the window
// has had a frame before.
const std::optional<QPoint> kMainPlaces[] = {std::nullopt, QPoint(30, 40)};

TEST_F(WindowPlacementWmTest, PreviewFrameTouchesTheMainWindowAndIsCentredOnIt) {
    for (const std::optional<QPoint>& mainAt : kMainPlaces) {
        if (mainAt) moveMainTo(*mainAt);
        togglePreview();
        PreviewWindow& preview = window->previewWindow();
        ASSERT_TRUE(preview.isVisible());
        const QRect own = framed(preview);
        EXPECT_EQ(own.left(), main.left() + main.width()) << "touching, not overlapping";
        EXPECT_EQ(own.top(), main.top() + main.height() / 2 - own.height() / 2);
        togglePreview();
        ASSERT_FALSE(preview.isVisible());
    }
}

TEST_F(WindowPlacementWmTest, PreviewFrameStaysOnTheScreenBesideAWindowAtItsRightEdge) {
    moveMainTo(QPoint(screen.right() + 1 - main.width(), 40));
    togglePreview();
    const QRect own = framed(window->previewWindow());
    EXPECT_TRUE(screen.contains(own)) << own.x() << "," << own.y();
    EXPECT_EQ(own.right(), screen.right());
}

TEST_F(WindowPlacementWmTest, AboutBoxFrameIsCentredOverTheMainWindow) {
    for (const std::optional<QPoint>& mainAt : kMainPlaces) {
        if (mainAt) {
            window->aboutBox().hide();
            moveMainTo(*mainAt);
            activateMain();
        }
        window->findChild<QAction*>("N10")->trigger();
        AboutBox& about = window->aboutBox();
        ASSERT_TRUE(about.isVisible());
        const QRect box = framed(about);
        EXPECT_EQ(box.left(), main.left() + (main.width() - box.width()) / 2);
        EXPECT_EQ(box.top(), main.top() + (main.height() - box.height()) / 2);
    }
}

} // namespace
} // namespace morvi
