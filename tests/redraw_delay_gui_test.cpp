// The redraw delay's timing rules, and the preview window: the toggle, its
// refusal without an outline, its place beside the main window, closing it,
// and the seal following typed changes.
//
// A timer never fires early, so each expiry is held to a lower bound to the
// millisecond. How late it comes depends on the machine's load: the order of
// things (which stage runs, whether a change started the first stage again)
// is checked exactly instead, and times only against a generous upper bound.
#include "editor/preview_window.h"
#include "editor/redraw_delay.h"
#include "support/editor_fixture.h"
#include "support/waiting.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace morvi {
namespace {

using testing_support::EditorFixture;
using testing_support::eventually;

// How much later than its intervals a loaded machine may bring an expiry.
constexpr qint64 kLateMs = 10000;

// The time of each expiry of a delay, read on the test's clock.
class Expiries {
  public:
    Expiries(RedrawDelay& delay, const QElapsedTimer& clock) : delay_(delay), clock_(clock) {
        QObject::connect(&delay, &RedrawDelay::expired, &context_,
                         [this] { times_ << clock_.elapsed(); });
    }
    const QList<qint64>& times() const { return times_; }

    // Runs the event loop until the delay has expired, then checks that it
    // cannot expire again: both stages are off. A further wait as long as
    // both stages shows that no other expiry was on its way.
    void waitForTheExpiry(int stagesMs) {
        ASSERT_TRUE(eventually([this] { return !times_.isEmpty(); })) << "no expiry";
        EXPECT_FALSE(delay_.firstStageRunning());
        EXPECT_FALSE(delay_.secondStageRunning());
        QTest::qWait(stagesMs);
    }

  private:
    RedrawDelay& delay_;
    const QElapsedTimer& clock_;
    QObject context_;
    QList<qint64> times_;
};

TEST(RedrawDelayTest, ABurstOfChangesGivesOneRenderAfterBothStages) {
    RedrawDelay delay; // the program's own stages
    constexpr int kFirst = 600, kSecond = 250;
    QElapsedTimer clock;
    clock.start();
    Expiries expiries(delay, clock);
    const qint64 firstChange = clock.elapsed();
    delay.showr();
    // Four more changes 100 ms apart, as long as the first stage runs (a
    // loaded machine may sleep past its end).
    int changesInTheFirstStage = 1;
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(100);
        if (!delay.firstStageRunning()) break;
        const int left = delay.firstStageRemainingMs();
        delay.showr();
        // Not started again: what is left of the stage does not grow.
        EXPECT_LE(delay.firstStageRemainingMs(), left);
        EXPECT_FALSE(delay.secondStageRunning());
        ++changesInTheFirstStage;
    }
    ASSERT_GE(changesInTheFirstStage, 2) << "the first stage ended before a second change";
    expiries.waitForTheExpiry(kFirst + kSecond);
    ASSERT_EQ(expiries.times().size(), 1);
    // Timed from the first change of the burst, not the last.
    EXPECT_GE(expiries.times()[0] - firstChange, kFirst + kSecond);
    EXPECT_LT(expiries.times()[0] - firstChange, kFirst + kSecond + kLateMs);
}

TEST(RedrawDelayTest, AChangeInTheSecondStageStartsTheFirstAgain) {
    // A second stage long enough to be caught running however loaded the machine.
    constexpr int kFirst = 50, kSecond = 1000;
    RedrawDelay delay(kFirst, kSecond);
    QElapsedTimer clock;
    clock.start();
    Expiries expiries(delay, clock);
    delay.showr();
    ASSERT_TRUE(eventually([&] { return delay.secondStageRunning(); }));
    EXPECT_FALSE(delay.firstStageRunning());
    const qint64 secondChange = clock.elapsed();
    delay.showr();
    EXPECT_TRUE(delay.firstStageRunning());
    EXPECT_FALSE(delay.secondStageRunning());
    expiries.waitForTheExpiry(kFirst + kSecond);
    ASSERT_EQ(expiries.times().size(), 1);
    // Both stages anew from the second change.
    EXPECT_GE(expiries.times()[0] - secondChange, kFirst + kSecond);
    EXPECT_LT(expiries.times()[0] - secondChange, kFirst + kSecond + kLateMs);
}

TEST(RedrawDelayTest, TheSecondStageRunsWhenMadeAndExpiresOnce) {
    constexpr int kFirst = 120, kSecond = 50;
    QElapsedTimer clock;
    clock.start();
    RedrawDelay delay(kFirst, kSecond);
    EXPECT_TRUE(delay.secondStageRunning());
    EXPECT_FALSE(delay.firstStageRunning());
    Expiries expiries(delay, clock);
    expiries.waitForTheExpiry(kFirst + kSecond);
    ASSERT_EQ(expiries.times().size(), 1);
    EXPECT_GE(expiries.times()[0], kSecond);
    EXPECT_LT(expiries.times()[0], kSecond + kLateMs);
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
