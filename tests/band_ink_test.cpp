// Which pattern pixels a picture band's cells show: the pattern's ink read
// once into bits with counts (any rectangle, any picture format), and whether
// a run of columns and rows shows ink, against looking at every cell.
#include "render/band_ink.h"
#include "render/pattern_ink.h"

#include "platform/raster.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <random>

using namespace morvi;
using namespace morvi::bands;

namespace {

// A one-bit pattern of w x h pixels, ink where `ink(x, y)`.
QImage pattern(int w, int h, const std::function<bool(int, int)>& ink) {
    QImage image = raster::makeMonoImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink(x, y)) image.setPixel(x, y, 1);
    return image;
}

bool scattered(int x, int y) {
    return (x * 7 + y * 3) % 11 == 0;
}

// Ink as the raster layer reads it, pixel by pixel.
bool inkAt(const QImage& image, int x, int y) {
    const auto c = raster::pixel(image, x, y);
    return c.has_value() && *c != kWhite;
}

struct FormatCase {
    const char* name;
    std::function<QImage()> make;
};

class PatternFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(PatternFormats, InkIsWhatTheRasterLayerReadsAsNotWhite) {
    const QImage image = GetParam().make();
    const PatternInk ink(image);
    ASSERT_EQ(ink.width(), image.width());
    ASSERT_EQ(ink.height(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(ink.ink(x, y), inkAt(image, x, y)) << x << "," << y;
    EXPECT_FALSE(ink.ink(-1, 0));
    EXPECT_FALSE(ink.ink(image.width(), 0));
}

QImage colourPicture(QImage::Format format) {
    QImage image(23, 9, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(255, 255, 255) : qRgb(x * 11, y * 20, 250));
    return image.convertToFormat(format);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, PatternFormats,
    testing::Values(
        FormatCase{"Mono", [] { return pattern(70, 5, scattered); }},
        FormatCase{"MonoLsb",
                   [] {
                       return pattern(70, 5, scattered).convertToFormat(QImage::Format_MonoLSB);
                   }},
        // A one-bit picture whose palette has black first, and one of two inks.
        FormatCase{"MonoBlackFirst",
                   [] {
                       QImage image = pattern(13, 4, scattered);
                       image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
                       return image;
                   }},
        FormatCase{"MonoTwoInks",
                   [] {
                       QImage image = pattern(13, 4, scattered);
                       image.setColorTable({qRgb(10, 0, 0), qRgb(0, 0, 200)});
                       return image;
                   }},
        FormatCase{"Rgb32", [] { return colourPicture(QImage::Format_RGB32); }},
        FormatCase{"Argb32", [] { return colourPicture(QImage::Format_ARGB32); }},
        FormatCase{"Rgb16", [] { return colourPicture(QImage::Format_RGB16); }},
        FormatCase{"Indexed8", [] { return colourPicture(QImage::Format_Indexed8); }},
        FormatCase{"Rgb888", [] { return colourPicture(QImage::Format_RGB888); }}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

struct CountCase {
    const char* name;
    int width, height;
};

class PatternCounts : public testing::TestWithParam<CountCase> {};

TEST_P(PatternCounts, CountRectanglesAsTheirPixels) {
    // Short, tall (counted by strips of rows) and wide patterns; rectangles
    // anywhere, partly outside the pattern too.
    const CountCase& c = GetParam();
    const QImage image = pattern(c.width, c.height, scattered);
    const PatternInk ink(image);
    std::mt19937 random(11);
    const auto coordinate = [&](int size) {
        return std::uniform_int_distribution<int>(-3, size + 3)(random);
    };
    for (int trial = 0; trial < 400; ++trial) {
        int x0 = coordinate(c.width), x1 = coordinate(c.width);
        int y0 = coordinate(c.height), y1 = coordinate(c.height);
        if (x0 > x1) std::swap(x0, x1);
        if (y0 > y1) std::swap(y0, y1);
        int64_t expected = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                expected += x >= 0 && y >= 0 && x < c.width && y < c.height && scattered(x, y);
        ASSERT_EQ(ink.count(x0, x1, y0, y1), expected) << x0 << ".." << x1 << " " << y0 << ".." << y1;
        if (y0 >= 0 && y0 < c.height) {
            int64_t first = -1;
            for (int x = std::max(x0, 0); x <= std::min(x1, c.width - 1) && first < 0; ++x)
                if (scattered(x, y0)) first = x;
            ASSERT_EQ(ink.nextInRow(y0, x0, x1), first);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, PatternCounts,
                         testing::Values(CountCase{"Small", 13, 11}, CountCase{"Tall", 3, 700},
                                         CountCase{"Wide", 900, 2}, CountCase{"Square", 130, 90}),
                         [](const testing::TestParamInfo<CountCase>& info) {
                             return info.param.name;
                         });

TEST(PatternInk, EqualWhenTheInkIsEqual) {
    const QImage a = pattern(20, 7, scattered);
    QImage b = a.convertToFormat(QImage::Format_RGB32); // the same ink in another format
    EXPECT_TRUE(PatternInk(a) == PatternInk(b));
    b.setPixel(3, 3, qRgb(0, 0, 0));
    EXPECT_FALSE(PatternInk(a) == PatternInk(b));
}

// ---- Runs of cells ------------------------------------------------------------

struct RunCase {
    const char* name;
    int patternWidth, patternHeight;
    int64_t repeats; // pattern repeats along the band (srcSpan = width * repeats - 1)
    int64_t columns, rows;
    bool falling;
};

class CellRuns : public testing::TestWithParam<RunCase> {};

TEST_P(CellRuns, ShowInkWhenAnyOfTheirCellsDoes) {
    // Against every cell of the run: runs of columns that step over pattern
    // columns (many repeats, a wide pattern), runs of rows that step over
    // pattern rows (a tall pattern), and negative repeat counts.
    const RunCase& c = GetParam();
    const QImage image = pattern(c.patternWidth, c.patternHeight, [](int x, int y) {
        return (x * 5 + y * 3) % 17 == 0 || (x % 29 == 3 && y % 7 == 2);
    });
    const PatternInk patternInk(image);
    const BandInk ink(patternInk);
    const int64_t srcSpan = c.patternWidth * c.repeats - 1;
    std::mt19937 random(5);
    for (int trial = 0; trial < 300; ++trial) {
        const int64_t span = trial % 3 == 0 ? 1 : trial % 3 == 1 ? 9 : c.columns;
        const int64_t from = std::uniform_int_distribution<int64_t>(0, c.columns - 1)(random);
        const int64_t to = std::min(c.columns, from + std::uniform_int_distribution<int64_t>(1, span)(random));
        const int64_t rowSpan = trial % 2 == 0 ? 1 : c.rows;
        const int64_t r0 = std::uniform_int_distribution<int64_t>(0, c.rows - 1)(random);
        const int64_t r1 = std::min(c.rows, r0 + std::uniform_int_distribution<int64_t>(1, rowSpan)(random));
        const ColumnRun columns{srcSpan, from, to, c.columns};
        const RowRun rows{r0, r1, c.rows, c.falling};
        bool expected = false;
        for (int64_t k = from; k < to && !expected; ++k)
            for (int64_t r = r0; r < r1 && !expected; ++r) expected = ink.ink(columns, k, rows, r);
        ASSERT_EQ(ink.any(columns, rows), expected)
            << "columns " << from << ".." << to << " rows " << r0 << ".." << r1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, CellRuns,
    testing::Values(RunCase{"OneRepeat", 50, 20, 1, 700, 35, true},
                    RunCase{"ManyRepeats", 50, 20, 40, 700, 35, true},
                    RunCase{"ColumnsSteppedOver", 400, 20, 9, 900, 35, false},
                    RunCase{"RowsSteppedOver", 7, 400, 3, 300, 90, true},
                    RunCase{"MoreRowsThanPattern", 7, 40, 3, 300, 1000, false},
                    RunCase{"NoRepeat", 50, 20, 0, 300, 35, true},
                    RunCase{"NegativeRepeats", 50, 20, -3, 300, 35, true},
                    RunCase{"NegativeSteppedOver", 50, 20, -40, 300, 35, true}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

} // namespace
