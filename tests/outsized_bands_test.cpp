// Picture bands far beyond any seal (a thickness of 1e12 to 1e308 mm, an
// outline of 32767 mm), on every kind of outline, read from a design file:
// each renders within a watchdog's time at the preview's 140 pixels and at the
// largest final bitmap, 2800 pixels (700 under the sanitizers), as any other
// design does. Some used to
// keep a rendering busy for hours, walking up to 2^31 cells that all lay on the
// bitmap one by one.
#include "model/param_bridge.h"
#include "model/param_codec.h"
#include "platform/raster.h"
#include "render/renderer.h"

#include "support/gui_test_environment.h"
#include "support/outsized_bands.h"
#include "support/sanitized.h"
#include "support/watchdog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

using namespace morvi;
using testing_support::OutsizedBand;
using testing_support::withinSeconds;

namespace {

// Far above what any row takes, under the sanitizers and on a loaded machine;
// what it catches is a rendering that does not end.
constexpr int kWatchdogSeconds = 120;

class OutsizedBandRead : public testing::TestWithParam<OutsizedBand> {};

TEST_P(OutsizedBandRead, RendersInBoundedTimeAtBothSizes) {
    const OutsizedBand& row = GetParam();
    auto written = std::make_unique<SealState>();
    testing_support::placeOutsizedBand(*written, row, row.thickness());
    QString error;
    const auto record =
        readParameterFile(writeParameterFile(recordFromState(*written, StoredRenderValues{})),
                          QStringLiteral("band.m80"), &error);
    ASSERT_TRUE(record) << error.toStdString();
    auto design = std::make_unique<SealState>();
    StoredRenderValues render;
    applyRecordToState(*record, *design, render);
    const TBandStyle& band = row.underline ? design->textRings[1].underline : design->frameStyle;
    ASSERT_EQ(band.thickness, row.thickness());

    Renderer renderer(*design);
    QImage preview(140, 140, QImage::Format_RGB32);
    withinSeconds(kWatchdogSeconds, row.name() + " at 140 px",
                  [&] { renderer.drawSeal(preview, false); });
    const int finalPx = testing_support::kLargestFinalPx;
    QImage final(finalPx, finalPx, raster::kFinalBitmapFormat);
    RenderResult result;
    withinSeconds(kWatchdogSeconds, row.name() + " at " + std::to_string(finalPx) + " px",
                  [&] { result = renderer.drawSeal(final, true); });
    EXPECT_TRUE(result.sealCreated);
}

INSTANTIATE_TEST_SUITE_P(Bands, OutsizedBandRead,
                         testing::ValuesIn(testing_support::outsizedBands()),
                         [](const testing::TestParamInfo<OutsizedBand>& info) {
                             return info.param.name();
                         });

} // namespace
