// Picture bands over the whole table of outlines, thicknesses, pattern
// pictures and bands (support/picture_band_table.h), held to the plain
// drawing (support/plain_bands.h), which fills every ink cell one by one:
// - each band of a row, drawn as the renderer draws it, must leave exactly
//   the pixels of the plain drawing, wherever the plain drawing finishes
//   within the test's time (at 140 pixels, and at 2800 for every thickness a
//   seal holds);
// - each whole row, rendered as the program renders it, must finish within a
//   watchdog's time at 140 and at 2800 pixels.
// Run as it stands, the test takes the rows that cover every outline,
// thickness, picture and band within CI's time (comparedInCi and renderedInCi
// below); with MORVI_BAND_TABLE=full in the environment it takes every row of
// the table.
#include "platform/colour.h"
#include "platform/raster.h"
#include "render/renderer.h"

#include "support/gui_test_environment.h"
#include "support/picture_band_table.h"
#include "support/plain_bands.h"
#include "support/renderer_access.h"
#include "support/sanitized.h"
#include "support/seal_images.h"
#include "support/watchdog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

using namespace morvi;
using namespace morvi::testing_support;

namespace {

// Far above what any row takes, under the sanitizers and on a loaded machine;
// what it catches is a band that does not end.
constexpr int kWatchdogSeconds = 120;

// The plain drawing gives up beyond this many cells (some seconds).
constexpr int64_t kPlainCells = int64_t{30} << 20;

bool fullTable() {
    const char* value = std::getenv("MORVI_BAND_TABLE");
    return value != nullptr && std::string(value) == "full";
}

constexpr TColor kBandColour = 0x4060C0;

// The depths a row's bands are drawn at, as the rendering draws them: the
// frame at 0; ring n's underline, its bottom margin taking back its thickness,
// at minus the thickness plus what the empty rings before it took (a
// hundred-thousandth of a millimetre each).
std::vector<double> bandDepths(BandKind kind, double thickness) {
    switch (kind) {
    case BandKind::Frame:
        return {0};
    case BandKind::Underline:
        return {-thickness + 1e-5};
    case BandKind::Both:
        return {0, 0};
    case BandKind::FiftyRings: {
        std::vector<double> depths;
        for (int n = 1; n <= kRingCount; ++n) depths.push_back(-thickness + n * 1e-5);
        return depths;
    }
    }
    return {};
}

struct Row {
    const BandOutline* outline;
    const BandThickness* thickness;
    std::string picture;
    BandKind kind;

    std::string name() const {
        return std::string(outline->name) + "_" + thickness->name + "_" + picture + "_" +
               bandKindName(kind);
    }
    // An outline far outside the bitmap: each band around it walks a path of
    // millions of steps, and so does its plain drawing. Fifty of them are
    // left to the full table.
    bool far() const { return std::string(outline->name).starts_with("Far"); }
    bool farRings() const { return kind == BandKind::FiftyRings && far(); }
    bool smallPicture() const {
        return picture == "OnePixel" || picture == "BuiltIn" || picture == "Scattered400";
    }
    // The outlines the large pictures are tried on outside the full table.
    bool sampleOutline() const {
        const std::string name = outline->name;
        if (testing_support::kSanitized) return name == "Circle";
        return name == "Circle" || name == "Rectangle" || name == "OpenPolyline" ||
               name == "FarCircle";
    }
    // One band or the other, the built-in pattern: what the sanitizers look
    // at (some times slower, at 140 pixels only).
    bool sanitizedRow() const {
        return picture == "BuiltIn" && (kind == BandKind::Frame || kind == BandKind::Underline);
    }
    // The rows compared with the plain drawing outside the full table: at 140
    // pixels every outline and thickness with the small pictures, one band or
    // two, fifty rings at the thicknesses a seal holds, and the large pictures'
    // frames on some outlines; at 2800, every thickness a seal holds with the
    // built-in pattern's frame.
    bool comparedInCi(int size) const {
        if (testing_support::kSanitized) return size == 140 && sanitizedRow();
        if (farRings()) return false;
        if (size == 2800)
            return picture == "BuiltIn" && kind == BandKind::Frame && thickness->ordinary;
        // Around a far outline the built-in pattern stands for the small pictures.
        if (far()) return picture == "BuiltIn";
        if (smallPicture())
            return kind != BandKind::FiftyRings || (thickness->ordinary && picture == "BuiltIn");
        return kind == BandKind::Frame && sampleOutline() &&
               (thickness->mm == 0.5 || thickness->mm == 12 || thickness->mm == 1e9);
    }
    // The rows rendered whole outside the full table: the built-in pattern
    // with every band at 140 pixels (fifty rings at the thicknesses a seal
    // holds), its frame at 2800; the large pictures' frames on some outlines.
    bool renderedInCi(int size) const {
        const bool largeFrame =
            !smallPicture() && kind == BandKind::Frame && sampleOutline() && thickness->mm == 12;
        if (testing_support::kSanitized) return size == 140 && (sanitizedRow() || largeFrame);
        if (farRings()) return false;
        if (picture == "BuiltIn") {
            if (size == 2800) return kind == BandKind::Frame;
            return kind != BandKind::FiftyRings || thickness->ordinary;
        }
        return largeFrame;
    }
};

// ---- Each band against the plain drawing ---------------------------------------

class BandsAsPlain : public testing::TestWithParam<const BandOutline*> {};

// Draws the row's bands on a white bitmap of `size` pixels as the renderer
// does and as the plain drawing does; compares them where the plain drawing
// finishes.
void drawAndCompare(SealState& s, Renderer& renderer, const Row& row, int size) {
    const QImage& picture = bandPicture(row.picture);
    const double t = row.thickness->mm;
    const TBandStyle style{t, kTablePictureCount, row.outline->even, row.outline->perSide};
    QImage drawn = white(size, size), plain = white(size, size);
    working(renderer).depthLimit = std::numeric_limits<double>::infinity();
    bool plainFinished = true;
    withinSeconds(kWatchdogSeconds, row.name() + " at " + std::to_string(size) + " px", [&] {
        for (const double depth : bandDepths(row.kind, t))
            internals(renderer).lineit(picture, kTablePictureCount, t, 0, depth, 0, drawn,
                                       kBandColour, true, style, false);
    });
    for (const double depth : bandDepths(row.kind, t))
        plainFinished = plainFinished && plainPictureBand(s, picture, kTablePictureCount, t, depth,
                                                          style, plain, kBandColour, kPlainCells);
    if (plainFinished) {
        EXPECT_EQ(drawn, plain) << row.name() << " at " << size << " px";
    }
}

TEST_P(BandsAsPlain, EveryBandLeavesThePixelsOfThePlainDrawing) {
    const BandOutline& outline = *GetParam();
    const bool full = fullTable();
    for (const char* pictureName : bandPictureNames()) {
        const std::string picture = pictureName;
        // One renderer a picture: its pattern is read once, as in a rendering.
        auto s = std::make_unique<SealState>();
        outline.place(*s);
        Renderer renderer(*s);
        for (const BandThickness& thickness : bandThicknesses())
            for (const BandKind kind :
                 {BandKind::Frame, BandKind::Underline, BandKind::Both, BandKind::FiftyRings}) {
                const Row row{&outline, &thickness, picture, kind};
                for (const int size : {140, 2800})
                    if (full || row.comparedInCi(size)) drawAndCompare(*s, renderer, row, size);
                if (HasFailure()) return;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, BandsAsPlain, testing::ValuesIn(bandOutlineList()),
                         [](const testing::TestParamInfo<const BandOutline*>& info) {
                             return std::string(info.param->name);
                         });

// A band drawn over a bitmap that holds pixels of its colour already (an
// earlier band, a text) passes the cells that lie on them: it must leave what
// the plain drawing leaves, also beside pixels of another colour, and on both
// bitmap formats.
TEST(BandsOverPixelsOfTheirColour, LeaveWhatThePlainDrawingLeaves) {
    const QImage& picture = bandPicture("BuiltIn");
    for (const char* name : {"Circle", "Ellipse1To10"}) {
        const BandOutline* outline = bandOutline(name);
        ASSERT_NE(outline, nullptr) << name;
        auto s = std::make_unique<SealState>();
        outline->place(*s);
        Renderer renderer(*s);
        working(renderer).depthLimit = std::numeric_limits<double>::infinity();
        for (const auto& [size, format] :
             {std::pair{140, QImage::Format_RGB32}, std::pair{700, raster::kFinalBitmapFormat}}) {
            // Stripes of the band's colour, some wide enough to hold whole
            // cells, and spots of another colour within them.
            QImage start = white(size, size, format);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    if ((x / 7 + y / 11) % 3 == 0) start.setPixel(x, y, toQRgb(kBandColour));
                    if ((x * 13 + y * 7) % 97 == 0) start.setPixel(x, y, qRgb(200, 30, 30));
                }
            for (const double t : {12.0, 40.0, 500.0}) {
                const TBandStyle style{t, kTablePictureCount, false, false};
                QImage drawn = start, plain = start;
                internals(renderer).lineit(picture, kTablePictureCount, t, 0, 0, 0, drawn,
                                           kBandColour, true, style, false);
                ASSERT_TRUE(plainPictureBand(*s, picture, kTablePictureCount, t, 0, style, plain,
                                             kBandColour, kPlainCells));
                EXPECT_EQ(drawn, plain) << name << ", " << t << " mm at " << size << " px";
            }
        }
    }
}

// A thin band around a circle far larger than the bitmap is passed without
// walking its path, unless the chord that closes its path, cut short by the
// path table, may cross the bitmap: around the radius where the path ends
// half way round, that chord runs through the centre. Each band must leave
// what the plain drawing leaves.
TEST(FarCircleBands, LeaveWhatThePlainDrawingLeavesWhereverTheirPathEnds) {
    const QImage& picture = bandPicture("BuiltIn");
    constexpr int kSize = 140;
    auto s = std::make_unique<SealState>();
    // The radius whose path of kMaxPathIndex points of a pixel ends half way round.
    const double halfWayMm = kMaxPathIndex / std::numbers::pi * s->effectiveSealSizeMm() / kSize;
    for (const double share : {0.3, 0.9, 0.99, 1.0, 1.01, 1.1, 2.0, 3.0}) {
        const double radius = std::min(32767.0, share * halfWayMm);
        testing_support::band_table_detail::circle(*s, radius);
        Renderer renderer(*s);
        working(renderer).depthLimit = std::numeric_limits<double>::infinity();
        for (const double t : {0.5, 40.0}) {
            const TBandStyle style{t, kTablePictureCount, false, false};
            QImage drawn = white(kSize, kSize), plain = white(kSize, kSize);
            internals(renderer).lineit(picture, kTablePictureCount, t, 0, 0, 0, drawn, kBandColour,
                                       true, style, false);
            ASSERT_TRUE(plainPictureBand(*s, picture, kTablePictureCount, t, 0, style, plain,
                                         kBandColour, kPlainCells));
            EXPECT_EQ(drawn, plain) << "radius " << radius << " mm, " << t << " mm";
        }
    }
}

// ---- Whole rows, rendered ----------------------------------------------------------

class RowsRendered : public testing::TestWithParam<const BandOutline*> {};

TEST_P(RowsRendered, EveryRowRendersWithinTheWatchdogAtBothSizes) {
    const BandOutline& outline = *GetParam();
    const bool full = fullTable();
    for (const char* pictureName : bandPictureNames())
        for (const BandThickness& thickness : bandThicknesses())
            for (const BandKind kind :
                 {BandKind::Frame, BandKind::Underline, BandKind::Both, BandKind::FiftyRings}) {
                const Row row{&outline, &thickness, pictureName, kind};
                if (!full && !row.renderedInCi(140) && !row.renderedInCi(2800)) continue;
                auto s = std::make_unique<SealState>();
                placeBandRow(*s, outline, thickness.mm, bandPicture(row.picture), kind);
                Renderer renderer(*s);
                for (const int size : {140, 2800}) {
                    if (!full && !row.renderedInCi(size)) continue;
                    QImage target(size, size,
                                  size == 140 ? QImage::Format_RGB32 : raster::kFinalBitmapFormat);
                    withinSeconds(kWatchdogSeconds, row.name() + " at " + std::to_string(size),
                                  [&] { renderer.drawSeal(target, size != 140); });
                }
            }
}

INSTANTIATE_TEST_SUITE_P(Bands, RowsRendered, testing::ValuesIn(bandOutlineList()),
                         [](const testing::TestParamInfo<const BandOutline*>& info) {
                             return std::string(info.param->name);
                         });

} // namespace
