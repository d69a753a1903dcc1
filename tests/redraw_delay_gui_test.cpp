// The redraw delay's timing rules with short intervals, and the preview
// window: the toggle, its refusal without an outline, its place beside the
// main window, closing it, and the seal following typed changes.
#include "editor/preview_window.h"
#include "editor/redraw_delay.h"
#include "support/editor_fixture.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace morvi {
namespace {

using testing_support::EditorFixture;

constexpr int kFirst = 120;
constexpr int kSecond = 50;

// Runs the event loop until the delay has expired, then as long again as both
// stages take, to see any further expiry; returns the milliseconds from
// `clock`'s start to each expiry.
QList<qint64> expiries(RedrawDelay& delay, const QElapsedTimer& clock) {
    QList<qint64> times;
    QObject::connect(&delay, &RedrawDelay::expired, [&] { times << clock.elapsed(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !times.isEmpty(); }, 5000));
    QTest::qWait(kFirst + kSecond + 50);
    return times;
}

TEST(RedrawDelayTest, ABurstOfChangesGivesOneRenderAfterBothStages) {
    constexpr int kLongFirst = 400; // room for the burst on a loaded machine
    RedrawDelay delay(kLongFirst, kSecond);
    QElapsedTimer clock;
    clock.start();
    QList<qint64> times;
    QObject::connect(&delay, &RedrawDelay::expired, [&] { times << clock.elapsed(); });
    delay.showr();
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(20);
        delay.showr();
        // Inside the first stage a change does not restart its interval.
        if (clock.elapsed() < kLongFirst - 50) {
            EXPECT_LE(delay.firstStageRemainingMs(), kLongFirst - clock.elapsed() + 5);
        }
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !times.isEmpty(); }, 5000));
    QTest::qWait(kLongFirst + kSecond + 50);
    ASSERT_EQ(times.size(), 1);
    EXPECT_GE(times[0], kLongFirst + kSecond);
}

TEST(RedrawDelayTest, AChangeInTheSecondStageStartsTheFirstAgain) {
    RedrawDelay delay(kFirst, kSecond);
    QElapsedTimer clock;
    clock.start();
    delay.showr();
    ASSERT_TRUE(QTest::qWaitFor([&] { return delay.secondStageRunning(); }, 5000));
    EXPECT_FALSE(delay.firstStageRunning());
    const qint64 secondChange = clock.elapsed();
    delay.showr();
    EXPECT_TRUE(delay.firstStageRunning());
    EXPECT_FALSE(delay.secondStageRunning());
    const QList<qint64> times = expiries(delay, clock);
    ASSERT_EQ(times.size(), 1);
    EXPECT_GE(times[0] - secondChange, kFirst + kSecond);
}

TEST(RedrawDelayTest, TheSecondStageRunsWhenMadeAndExpiresOnce) {
    RedrawDelay delay(kFirst, kSecond);
    EXPECT_TRUE(delay.secondStageRunning());
    EXPECT_FALSE(delay.firstStageRunning());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(expiries(delay, clock).size(), 1);
    EXPECT_FALSE(delay.secondStageRunning());
}

class PreviewTest : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        window->show();
        window->move(100, 120);
        toggle = control<QToolButton>("SpeedButton35");
        spy = std::make_unique<QSignalSpy>(&window->previewWindow(), &PreviewWindow::rendered);
    }
    void letTheDelayExpire() { waitUntilDelayIdle(); }
    int renders() const { return static_cast<int>(spy->count()); }
    static int inkPixels(const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++count;
        return count;
    }

    QToolButton* toggle = nullptr;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(PreviewTest, StartUpDelayExpiresWithThePreviewOffAndDrawsNothing) {
    EXPECT_TRUE(window->redrawDelay().firstStageRunning());
    letTheDelayExpire();
    EXPECT_EQ(renders(), 0);
    EXPECT_FALSE(window->previewWindow().isVisible());
    EXPECT_FALSE(toggle->isChecked());
}

TEST_F(PreviewTest, SwitchingOnShowsTheWindowBesideTheMainWindowAndDrawsAtOnce) {
    QTest::mouseClick(toggle, Qt::LeftButton);
    PreviewWindow& preview = window->previewWindow();
    ASSERT_TRUE(preview.isVisible());
    EXPECT_TRUE(window->editorState().autoPreview);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Просмотр"));
    EXPECT_GE(renders(), 1);
    EXPECT_GT(inkPixels(preview.image()), 0);
    const QRect main = window->frameGeometry();
    const QRect own = preview.frameGeometry();
    EXPECT_EQ(own.x(), main.x() + main.width());
    EXPECT_EQ(own.y(), main.y() + main.height() / 2 - own.height() / 2);
    EXPECT_EQ(preview.size(), QSize(140, 140));
    // Switching off hides it.
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_FALSE(window->editorState().autoPreview);
}

TEST_F(PreviewTest, EachExpiryRendersOnceWhileThePreviewIsOn) {
    QTest::mouseClick(toggle, Qt::LeftButton);
    letTheDelayExpire();
    const int before = renders();
    for (int i = 0; i < 5; ++i) field("Edit1")->setText(QString::number(i + 1));
    letTheDelayExpire();
    EXPECT_EQ(renders(), before + 1);
}

TEST_F(PreviewTest, ToggleRefusesWhileTheOutlineIsBeingDrawn) {
    QTest::mouseClick(control<QToolButton>("SpeedButton6"), Qt::LeftButton); // ellipse tool
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Установите форму!")});
    EXPECT_TRUE(toggle->isChecked()); // keeps the state the click gave it
    EXPECT_FALSE(window->previewWindow().isVisible());
    EXPECT_FALSE(window->editorState().autoPreview);
    // Once the outline is set, the next click releases the button and leaves
    // the preview off; the click after it switches the preview on.
    state->shapeReady = true;
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(window->previewWindow().isVisible());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(window->previewWindow().isVisible());
    EXPECT_EQ(dialogs.messages.size(), 1);
}

TEST_F(PreviewTest, ReleasingWithoutAnOutlineLeavesThePreviewOn) {
    QTest::mouseClick(toggle, Qt::LeftButton);
    state->shapeReady = false;
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Установите форму!")});
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_TRUE(window->previewWindow().isVisible());
    EXPECT_TRUE(window->editorState().autoPreview);
}

TEST_F(PreviewTest, ClosingThePreviewPopsTheToggleAndLaterChangesDrawNothing) {
    QTest::mouseClick(toggle, Qt::LeftButton);
    window->previewWindow().close();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(window->previewWindow().isVisible());
    EXPECT_TRUE(window->editorState().autoPreview); // keeps its value; hidden previews are skipped
    const int before = renders();
    field("Edit1")->setText(QStringLiteral("1"));
    letTheDelayExpire();
    EXPECT_EQ(renders(), before);
    // Pressing again shows the window next to the main window, wherever it is now.
    window->move(40, 60);
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(window->previewWindow().isVisible());
    EXPECT_EQ(renders(), before + 1);
    EXPECT_EQ(window->previewWindow().frameGeometry().x(),
              window->frameGeometry().x() + window->frameGeometry().width());
}

} // namespace
} // namespace morvi
