// Rendering the default seal with a picture frame ("Рамка из рисунков", 40
// pictures, 1.5 mm) and two shown centre pictures: final renders into the 16-bit
// bitmap at 1000 and 2800 pixels, previews into 32-bit images of 140 and 400.
#include "platform/raster.h"
#include "render/renderer.h"

#include "render_loop.h"
#include "support/outsized_bands.h"
#include "support/picture_band_table.h"
#include "support/sample_designs.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>

using namespace morvi;

namespace {

void render(benchmark::State& state, bool final, QImage::Format format) {
    const auto s = testing_support::makeDesign(testing_support::pictureFrameSeal);
    renderLoop(state, *s, final, format);
}

void BM_FinalRender(benchmark::State& state) {
    render(state, true, raster::kFinalBitmapFormat);
}
BENCHMARK(BM_FinalRender)->Arg(1000)->Arg(2800)->Unit(benchmark::kMillisecond);

void BM_PreviewRender(benchmark::State& state) {
    render(state, false, QImage::Format_RGB32);
}
BENCHMARK(BM_PreviewRender)->Arg(140)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace

// Picture frames far thicker than the seal: the band is drawn only where it can
// reach the bitmap, so each ends in bounded time. Final render at range(0) px;
// range(1) picks the outline (0 circle, 1 one-side polyline, 2 a V of two
// sides, 3 hexagon), range(2) the thickness (0: 100 mm, 1: 1e18 mm).
namespace {

SealState thickFrameSeal(int64_t outline, bool huge) {
    SealState s = testing_support::pictureFrameSeal();
    s.frameStyle.thickness = huge ? 1e18 : 100.0;
    switch (outline) {
    case 1:
        testing_support::setPolyline(s, {{-15, -5, 15, 10}});
        break;
    case 2:
        testing_support::setPolyline(s, {{-15, -5, 15, 10}, {15, 10, -10, 15}});
        break;
    case 3:
        testing_support::setRegularPolygon(s, 6, 19);
        break;
    default:
        break; // the start-up circle
    }
    return s;
}

void BM_ThickPictureFrame(benchmark::State& state) {
    auto s = std::make_unique<SealState>();
    *s = thickFrameSeal(state.range(1), state.range(2) != 0);
    renderLoop(state, *s, true, raster::kFinalBitmapFormat);
}
BENCHMARK(BM_ThickPictureFrame)
    ->ArgsProduct({{2800}, {0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

// The slowest row of the table of picture bands far beyond any seal
// (tests/support/outsized_bands.h): a picture frame 5e17 mm thick on an open
// polyline of one side; final renders at 140 and 2800 pixels. Its cells on the
// bitmap are drawn one by one up to the band's budget, then coarse.
namespace {

void BM_WorstOutsizedBand(benchmark::State& state) {
    using namespace testing_support;
    const auto rows = outsizedBands();
    const auto worst = std::find_if(rows.begin(), rows.end(), [](const OutsizedBand& row) {
        return row.name() == "OpenPolylineOf1_Thickness5e17_Frame";
    });
    if (worst == rows.end()) {
        state.SkipWithError("the band table has no such row");
        return;
    }
    auto s = std::make_unique<SealState>();
    placeOutsizedBand(*s, *worst, worst->thickness());
    renderLoop(state, *s, true, raster::kFinalBitmapFormat);
}
BENCHMARK(BM_WorstOutsizedBand)->Arg(140)->Arg(2800)->Unit(benchmark::kMillisecond);

} // namespace

// The slowest rows of the table of picture bands (tests/support/picture_band_
// table.h), final renders at 140 and 2800 pixels: range(1) picks the row:
// 0 a 40 mm frame on a self-crossing polyline (its cells fold over each
// other), 1 a 1e9 mm frame of one-pixel pictures on a circle of 32767 mm (the
// truncated path's last columns turn back across the bitmap), 2 fifty rings
// underlined 1e9 mm deep on an ellipse (each underline a band around an edge
// a million kilometres out), 3 a 1.7e308 mm underline on a closed polyline
// (its offsets overflow: the band's work bound ends it).
namespace {

struct WorstRow {
    const char* outline;
    double thickness;
    const char* picture;
    testing_support::BandKind kind;
};

const WorstRow kWorstRows[] = {
    {"SelfCrossing", 40, "BuiltIn", testing_support::BandKind::Frame},
    {"FarCircle", 1e9, "OnePixel", testing_support::BandKind::Frame},
    {"Ellipse", 1e9, "BuiltIn", testing_support::BandKind::FiftyRings},
    {"ClosedPolyline", 1.7e308, "BuiltIn", testing_support::BandKind::Underline},
};

void BM_WorstPictureBandRows(benchmark::State& state) {
    using namespace testing_support;
    const WorstRow& row = kWorstRows[state.range(1)];
    const BandOutline* outline = bandOutline(row.outline);
    if (outline == nullptr) {
        state.SkipWithError("the band table has no such outline");
        return;
    }
    auto s = std::make_unique<SealState>();
    placeBandRow(*s, *outline, row.thickness, bandPicture(row.picture), row.kind);
    renderLoop(state, *s, true, raster::kFinalBitmapFormat);
}
BENCHMARK(BM_WorstPictureBandRows)
    ->ArgsProduct({{140, 2800}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
