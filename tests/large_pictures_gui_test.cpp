// Tall, wide and huge pictures opened through the picture buttons, then the
// preview (140 pixels) and "Создать" at the largest resolution: each ends
// within seconds, and the final seal's centre pictures and sub-picture have
// the pixels of the plain stamping. Stamping a picture used to reduce all its
// rows again for every column it was stretched over: a 1 x 16,000,000 picture
// kept the window busy for minutes.
#include "editor/finishing_page.h"
#include "editor/up_down.h"
#include "output/final_seal.h"
#include "render/renderer.h"
#include "support/editor_fixture.h"
#include "support/large_rle_pictures.h"
#include "support/plain_stretch.h"
#include "support/renderer_access.h"
#include "support/watchdog.h"

#include <QCheckBox>
#include <QLocale>
#include <QToolButton>
#include <memory>
#include <string>

namespace morvi {
namespace {

using testing_support::EditorFixture;
using testing_support::withinSeconds;

struct LargePicture {
    const char* name;
    QByteArray (*file)();
    int centreSlots; // opened into slots 1..centreSlots
    bool otherSlots; // also into the underline, the frame pattern and the sub-picture
    bool subPicture; // which is then drawn
};

void PrintTo(const LargePicture& row, std::ostream* out) {
    *out << row.name;
}

const LargePicture kLargePictures[] = {
    {"Tall", [] { return testing_support::tallPicture(16'000'000); }, 1, true, true},
    {"ShortRle4", testing_support::shortRle4Picture, 1, true, true},
    {"FiveTall", [] { return testing_support::tallPicture(3'700'000); }, 5, false, false},
    {"Tallest", [] { return testing_support::tallPicture(testing_support::kLongestPicture); }, 1,
     false, false},
    {"Widest", [] { return testing_support::widePicture(testing_support::kLongestPicture); }, 1,
     true, false},
    {"Huge", testing_support::hugePicture, 1, true, false},
};

class LargePictures : public EditorFixture, public ::testing::WithParamInterface<LargePicture> {
  protected:
    // Far above what a step takes under the sanitizers on a loaded machine, and
    // below what "Создать" took for the tall rows even in a release build when
    // a picture was reduced again for every column it was stretched over.
    static constexpr int kWatchdogSeconds = 60;

    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        EditorFixture::SetUp();
        window->show();
        clickTool("SpeedButton35"); // the preview window, so that the delay renders
        waitUntilDelayIdle();
    }

    void open(const QString& path, const char* button) {
        answerFile(path);
        control<QAbstractButton>(button)->click();
        ASSERT_TRUE(dialogs.errors.isEmpty())
            << button << ": " << dialogs.errors.join(' ').toStdString();
    }

    // The design as the window holds it, with each picture it draws replaced by
    // the plain stretch of it to the size it is drawn at on an n x n bitmap:
    // the renderer's own stretch of it is then a plain copy.
    std::unique_ptr<SealState> plainlyStretched(int n) {
        auto design = std::make_unique<SealState>(*state);
        // Where the centre pictures go: the depth the layers before them reach,
        // whatever the pictures (they are sized by the free circle).
        auto withoutPictures = std::make_unique<SealState>(*state);
        for (QImage& mask : withoutPictures->centrePicBitmap) mask = raster::makeMonoImage(1, 1);
        withoutPictures->controls.useSubPicture = false;
        Renderer probe(*withoutPictures, nullptr);
        QImage scratch(n, n, raster::kFinalBitmapFormat);
        probe.drawSeal(scratch, true);
        const RenderState& w = testing_support::working(probe);
        const int64_t box = design->mmtop(w.canvasPx, (w.inscribedRadius - w.depth) * 2);
        for (int p = 1; p <= kCentrePicCount; ++p) {
            if (!design->centrePicShown[p]) continue;
            EXPECT_TRUE(design->centrePicAutoSize[p]);
            const int64_t width = box * design->centrePicWidthPct[p] / 100;
            const int64_t height = box * design->centrePicHeightPct[p] / 100;
            if (width <= 0 || height <= 0) continue;
            // Slots that hold the same picture at the same size share its stretch.
            const int q = p - 1;
            if (q >= 1 && design->centrePicShown[q] &&
                state->centrePicBitmap[p] == state->centrePicBitmap[q] &&
                design->centrePicWidthPct[p] == design->centrePicWidthPct[q] &&
                design->centrePicHeightPct[p] == design->centrePicHeightPct[q]) {
                design->centrePicBitmap[p] = design->centrePicBitmap[q];
                continue;
            }
            design->centrePicBitmap[p] = testing_support::plainStretch(
                state->centrePicBitmap[p], width, height, QRect(0, 0, int(width), int(height)));
        }
        if (design->controls.useSubPicture) {
            // At its full size and without offsets it covers the whole bitmap.
            EXPECT_EQ(design->controls.subPictureWidthPct, 100);
            EXPECT_EQ(design->controls.subPictureHeightPct, 100);
            EXPECT_EQ(design->subPictureOffsetX, 0);
            EXPECT_EQ(design->subPictureOffsetY, 0);
            design->controls.subPicture =
                testing_support::plainStretch(design->controls.subPicture, n, n, QRect(0, 0, n, n));
        }
        return design;
    }
};

TEST_P(LargePictures, RenderInSecondsWithThePlainStampsPixels) {
    const LargePicture& row = GetParam();
    const QString path = writeIn(QStringLiteral("large.bmp"), row.file());
    for (int slot = 1; slot <= row.centreSlots; ++slot) {
        if (slot > 1) {
            upDown("UpDown32")->downArrow()->click();
            box("CheckBox12")->click();
            ASSERT_TRUE(state->centrePicShown[slot]);
        }
        withinSeconds(kWatchdogSeconds, std::string(row.name) + ": centre picture",
                      [&] { open(path, "SpeedButton16"); });
    }
    if (row.otherSlots)
        withinSeconds(kWatchdogSeconds, std::string(row.name) + ": the other slots", [&] {
            open(path, "SpeedButton14");
            open(path, "SpeedButton2");
            open(path, "Button1");
        });
    if (row.subPicture) {
        box("CheckBox18")->click();
        ASSERT_TRUE(state->controls.useSubPicture);
    }
    field("Edit13")->setText(QString::number(kMaxFinalSide));

    withinSeconds(kWatchdogSeconds, std::string(row.name) + ": preview",
                  [&] { waitUntilDelayIdle(); });
    withinSeconds(kWatchdogSeconds, std::string(row.name) + ": Создать",
                  [&] { clickTool("SpeedButton3"); });
    const FinishingCommands& commands = window->finishingPage().commands();
    ASSERT_TRUE(commands.sealCreated());
    ASSERT_EQ(commands.bitmap().width(), kMaxFinalSide);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();

    QImage expected;
    renderFinalSeal(*plainlyStretched(kMaxFinalSide), nullptr, kMaxFinalSide, expected);
    EXPECT_TRUE(commands.bitmap() == expected) << "the final seal differs";
}

INSTANTIATE_TEST_SUITE_P(Pictures, LargePictures, ::testing::ValuesIn(kLargePictures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvi
