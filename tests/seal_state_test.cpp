/*
 * Pins the starting values of a new SealState, its conversions between millimetres and pixels, the
 * star and charset tables, the built-in pictures and the undo file names. The conversion tests set
 * sealSizeMm themselves where they need another size, because mmtop and ptomm both scale by it.
 * The assertions at the end work at compile time, so a stored field of another type stops the
 * build instead of failing a test.
 */
#include "model/builtin_pictures.h"
#include "model/seal_state.h"
#include "model/temp_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using namespace morvi;

TEST(SealStateDefaults, RingsMarginsAndUnderlines) {
    SealState s;
    EXPECT_DOUBLE_EQ(s.textRings[1].marginTop, 0.2);
    // Rings are numbered from 1 and the arrays are indexed by that number. Ring 1 alone starts
    // with a top margin of 0.2, so the loop leaves it out of that check.
    for (int n = 1; n <= kRingCount; ++n) {
        SCOPED_TRACE(n);
        if (n > 1) {
            EXPECT_DOUBLE_EQ(s.textRings[n].marginTop, 0.0);
        }
        EXPECT_DOUBLE_EQ(s.textRings[n].marginBottom, 0.1);
        EXPECT_DOUBLE_EQ(s.textRings[n].underline.thickness, 0.0);
        EXPECT_EQ(s.textRings[n].underline.pictureCount, 40);
        EXPECT_EQ(s.underlinePictures[n].size(), QSize(50, 20));
    }
}

TEST(SealStateDefaults, CentrePicturesOnlyFirstShownAllSameArms) {
    SealState s;
    const QImage arms = builtinCoatOfArms();
    for (int p = 1; p <= kCentrePicCount; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(s.centrePicShown[p], p == 1);
        EXPECT_TRUE(s.centrePicAutoSize[p]);
        EXPECT_EQ(s.centrePicWidthPct[p], 90);
        EXPECT_EQ(s.centrePicHeightPct[p], 90);
        EXPECT_EQ(s.centrePicBitmap[p], arms);
    }
}

TEST(SealStateDefaults, OutlineFrameSheet) {
    SealState s;
    EXPECT_EQ(s.shapeKind, kShapeCircle);
    EXPECT_TRUE(s.shapeReady);
    EXPECT_DOUBLE_EQ(s.radius, 19.0);
    EXPECT_EQ(s.sealSizeMm, 40);
    // With the default size this is 150 x 19 / 40 = 71.25, so 71 pixels.
    EXPECT_EQ(s.editorRadiusPx, s.mmtop(150, s.radius));
    EXPECT_DOUBLE_EQ(s.frameLine1, 0.4);
    EXPECT_DOUBLE_EQ(s.frameLine2, 0.2);
    EXPECT_DOUBLE_EQ(s.frameGap, 0.4);
    EXPECT_EQ(s.frameStyle, (TBandStyle{1.5, 40, true, false}));
    EXPECT_DOUBLE_EQ(s.sheetWidthCm, 21.0);
    EXPECT_DOUBLE_EQ(s.sheetHeightCm, 29.7);
    EXPECT_DOUBLE_EQ(s.sealPosXCm, 10.5);
    EXPECT_DOUBLE_EQ(s.sealPosYCm, 10.0);
    EXPECT_TRUE(s.controls.upperText.paragraphs.empty());
    EXPECT_EQ(s.controls.upperText.typingFormat.faceName, "Arial");
    EXPECT_EQ(s.controls.upperText.typingFormat.sizePt, 15);
}

struct MmtopCase {
    int32_t sizeMm;
    // The pixels that stand for the full sizeMm; the expected px is span x mm / sizeMm, rounded.
    int32_t span;
    double mm;
    int32_t px;
};

class MmtopTest : public testing::TestWithParam<MmtopCase> {};

// Ties go to the even neighbour, unlike std::lround, which rounds them away from zero and would
// give 3 for 2.5.
TEST_P(MmtopTest, RoundsHalfToEven) {
    SealState s;
    s.sealSizeMm = GetParam().sizeMm;
    EXPECT_EQ(s.mmtop(GetParam().span, GetParam().mm), GetParam().px);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MmtopTest,
    testing::Values(MmtopCase{10, 100, 0.25, 2}, // 2.5 -> 2
                    MmtopCase{10, 100, 0.75, 8}, // 7.5 -> 8
                    MmtopCase{40, 150, 19, 71},  // 71.25
                    MmtopCase{40, 1000, 5, 125},
                    MmtopCase{100, 100, -0.5, 0}, // ties to even below zero too
                    MmtopCase{100, 100, -1.5, -2}, MmtopCase{0, 100, 1, 100}, // size 0 counts as 1
                    MmtopCase{-5, 100, 1, 100}),
    [](const testing::TestParamInfo<MmtopCase>& info) {
        // Test names may not hold points or minus signs, so the values cannot serve; the index
        // gives case0 to case7.
        return "case" + std::to_string(info.index);
    });

TEST(Ptomm, FortyMillimetreField) {
    SealState s;
    // The reverse of mmtop for a field of 150 pixels, but without rounding: -75 x 40 / 150 = -20.
    // A size of 0 counts as 1 here as well, so 150 pixels are then 1 mm.
    EXPECT_DOUBLE_EQ(s.ptomm(-75), -20.0);
    EXPECT_DOUBLE_EQ(s.ptomm(1), 40.0 / 150.0);
    s.sealSizeMm = 0;
    EXPECT_DOUBLE_EQ(s.ptomm(150), 1.0);
}

TEST(StarTable, RingStarKindNineIsWingdingsA9) {
    // EXPECT_STREQ heeds the case of letters, so the small "w" here and the capital one at index 2
    // are both fixed.
    EXPECT_STREQ(starFontName[9], "wingdings");
    EXPECT_EQ(starChar[9], 0xA9);
    EXPECT_STREQ(starFontName[2], "Wingdings");
    EXPECT_EQ(starChar[2], 0xAB);
    EXPECT_EQ(charsetCode[15], 204);
    EXPECT_STREQ(charsetName[19], "Other");
    EXPECT_EQ(charsetCode[19], -1);
}

TEST(BuiltinPictures, BandPatternTriangle) {
    const QImage band = builtinBandPattern();
    // Size and format are asserted first because the pixel reads below need valid coordinates and
    // an indexed image.
    ASSERT_EQ(band.size(), QSize(50, 20));
    ASSERT_EQ(band.format(), QImage::Format_Mono);
    EXPECT_EQ(band.color(0), qRgb(255, 255, 255));
    EXPECT_EQ(band.color(1), qRgb(0, 0, 0));
    auto black = [&](int x, int y) { return band.pixelIndex(x, y) == 1; };
    // The apex is the single pixel at x = 25. In row 5 the black includes 18 and 31 and ends
    // before 32, and the last row is black throughout.
    EXPECT_TRUE(black(25, 0));
    EXPECT_FALSE(black(24, 0));
    EXPECT_FALSE(black(26, 0));
    EXPECT_TRUE(black(18, 5));
    EXPECT_TRUE(black(31, 5));
    EXPECT_FALSE(black(32, 5));
    for (int x = 0; x < 50; ++x) EXPECT_TRUE(black(x, 19));
}

TEST(BuiltinPictures, CoatOfArmsIsOneBitBlackOnWhite) {
    const QImage arms = builtinCoatOfArms();
    ASSERT_EQ(arms.size(), QSize(125, 125));
    ASSERT_EQ(arms.format(), QImage::Format_Mono);
    // Mono indices are 0 or 1, so their sum counts the ones. The upper bound, 125 x 125 / 2 =
    // 7812, would catch a picture with its two values swapped.
    int black = 0;
    for (int y = 0; y < 125; ++y)
        for (int x = 0; x < 125; ++x) black += arms.pixelIndex(x, y);
    EXPECT_GT(black, 1000);
    EXPECT_LT(black, 125 * 125 / 2);
    EXPECT_EQ(arms.pixelIndex(0, 0), 0);
}

TEST(TempFiles, UndoSnapshotsAreNumbered) {
    EXPECT_EQ(undoFileName(3), "morviundo3.bmp");
}

// Types of the stored fields decide their width in the parameter file.
static_assert(std::is_same_v<decltype(SealState::shapeKind), uint8_t>);
static_assert(std::is_same_v<decltype(SealState::selectedRing), uint8_t>);
static_assert(std::is_same_v<decltype(SealState::activeRingEditor), uint8_t>);
static_assert(std::is_same_v<decltype(SealState::selectedPicture), int32_t>);
static_assert(std::is_same_v<decltype(SealState::sealSizeMm), int32_t>);
static_assert(std::is_same_v<decltype(SealState::inkColour), int32_t>);
static_assert(std::is_same_v<decltype(TTextRing::starKind), uint8_t>);
static_assert(std::is_same_v<decltype(TTextRing::placement), int32_t>);
static_assert(std::is_same_v<decltype(TBandStyle::pictureCount), int32_t>);
// Indices run from 0 to 1000. tuple_size_v does not accept a built-in array, so the kind of
// container is fixed along with the count.
static_assert(std::tuple_size_v<decltype(SealState::outlineSides)> == 1001);
