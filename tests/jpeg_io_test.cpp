/*
 * Checks the JPEG encoder and decoder against each other, against the bytes of the file format,
 * and against files made directly with libjpeg. The encoder's output is decoded again and compared
 * within tolerances, or split into marker segments to check its frame, scan and quantisation
 * tables. For the decoder, libjpeg supplies greyscale, CMYK, progressive and unsupported files,
 * while broken ones come from cutting, patching or randomly overwriting good files. A refused
 * input has to give both a null image and a message. Random data comes from fixed seeds, so a
 * failure can be repeated.
 */
#include "platform/jpeg_io.h"
#include "platform/raster.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

#include <gtest/gtest.h>

using namespace morvi;

namespace {

// Red rises along x, green along y and blue along the diagonal, each from 0 to 255, so swapped
// channels or axes change the picture. Both sides must be at least 2: a side of 1 would divide by
// zero.
QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / (width - 1), y * 255 / (height - 1),
                                (x + y) * 255 / (width + height - 2)));
    return image;
}

struct Difference {
    double mean = 0;
    int max = 0;
};
// Compares channel by channel, alpha left out. The loops follow the size of a, so b must be the
// same size, and a must not be empty because the mean divides by its area.
Difference difference(const QImage& a, const QImage& b) {
    Difference d;
    long long sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int e : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))}) {
                sum += e;
                d.max = std::max(d.max, e);
            }
        }
    }
    // The sum holds three channel errors per pixel, hence the 3.
    d.mean = double(sum) / (3.0 * a.width() * a.height());
    return d;
}

// The marker segments of a JPEG up to its first scan's data, and every marker
// code seen in the whole file (scan data skipped).
struct Segment {
    int marker;
    QByteArray body;
};
// Steps over a whole segment by its length, then byte by byte through scan data until the next
// marker. The input must begin with the two-byte start marker, which is skipped unchecked.
std::vector<Segment> segments(const QByteArray& jpeg) {
    std::vector<Segment> out;
    qsizetype i = 2; // after SOI
    while (i + 4 <= jpeg.size()) {
        if (uchar(jpeg[i]) != 0xFF) {
            ++i; // entropy-coded data
            continue;
        }
        const int marker = uchar(jpeg[i + 1]);
        // In scan data a real FF byte is followed by 00, so it cannot be taken for a marker.
        // Moving on by one byte rather than two matters for fill bytes: in FF FF DA the second FF
        // begins the marker.
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7)) {
            ++i; // stuffed byte, fill or restart marker inside scan data
            continue;
        }
        if (marker == 0xD9) {
            out.push_back({marker, {}});
            break;
        }
        // The big-endian length counts its own two bytes but not the marker. For FF C0 00 11 it is
        // 17: the body has 15 bytes and the next marker lies 19 bytes on.
        const int length = (uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]);
        out.push_back({marker, jpeg.mid(i + 4, length - 2)});
        i += 2 + length;
    }
    return out;
}
int countMarker(const std::vector<Segment>& s, int marker) {
    return int(
        std::count_if(s.begin(), s.end(), [&](const Segment& x) { return x.marker == marker; }));
}

// --- JPEG files made directly with libjpeg, for what our encoder never writes.

struct LibjpegFile {
    // The colour space and the number of samples per pixel have to agree; the defaults describe
    // RGB.
    J_COLOR_SPACE space = JCS_RGB;
    int components = 3;
    bool progressive = false;
    bool oneScanPerCoefficient = false; // a valid progression of 190 scans
};

// Builds a JPEG in memory; the callback fills the samples of one pixel, made.components of them.
// libjpeg's standard error handler ends the process, so parameters it rejects stop the whole test
// program instead of failing one test.
QByteArray makeWithLibjpeg(const LibjpegFile& made, int width, int height,
                           const std::function<void(int x, int y, JSAMPLE* px)>& pixel) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer makes jpeg_mem_dest allocate one itself. It belongs to the caller afterwards
    // and is released with free below, once its bytes are copied.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = made.components;
    cinfo.in_color_space = made.space;
    // Has to follow the input colour space, from which it chooses the colour space of the file,
    // and has to precede the scan settings, which it would reset.
    jpeg_set_defaults(&cinfo);
    if (made.progressive) jpeg_simple_progression(&cinfo);
    // Declared outside the if because libjpeg keeps a pointer to the list and reads it until
    // compression is finished.
    std::vector<jpeg_scan_info> scans;
    if (made.oneScanPerCoefficient) {
        // One scan carries the first coefficient of all components together. The other 63 need a
        // scan per component, as a progressive file allows no mixing there: 1 + 3 * 63 = 190.
        scans.push_back({made.components, {0, 1, 2, 3}, 0, 0, 0, 0});
        for (int c = 0; c < made.components; ++c)
            for (int k = 1; k < 64; ++k) scans.push_back({1, {c, 0, 0, 0}, k, k, 0, 0});
        cinfo.scan_info = scans.data();
        cinfo.num_scans = int(scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(width) * size_t(made.components));
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) pixel(x, y, &row[size_t(x) * size_t(made.components)]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Finishing flushes the last bytes and sets the final buffer and size, so neither may be read
    // earlier.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

// ---------------------------------------------------------------------------

TEST(JpegEncode, RoundTripWithinTolerance) {
    const QImage image = gradient(64, 48);
    QString error;
    const QByteArray jpeg = encodeJpeg(image, &error);
    ASSERT_FALSE(jpeg.isEmpty()) << error.toStdString();
    const QImage back = decodeJpeg(jpeg, &error);
    ASSERT_FALSE(back.isNull()) << error.toStdString();
    EXPECT_EQ(back.size(), image.size());
    EXPECT_EQ(back.format(), QImage::Format_RGB32);
    const Difference d = difference(image, back);
    // JPEG loses detail, so the bounds are on the average and on the worst channel error. The mean
    // catches a slight shift of the whole picture, the maximum a single bad spot.
    EXPECT_LT(d.mean, 1.5);
    EXPECT_LE(d.max, 8);
}

TEST(JpegEncode, WhiteAndBlackStayExact) {
    QImage image(40, 24, raster::kFinalBitmapFormat);
    image.fill(Qt::white);
    // The band covers columns 16 to 31, whole blocks whether they are 8 or 16 pixels wide. No
    // block mixes black and white, so no ringing blurs the two colours and exact values can be
    // expected.
    for (int y = 0; y < 24; ++y)
        for (int x = 16; x < 32; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
    const QImage back = decodeJpeg(encodeJpeg(image, nullptr), nullptr);
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(back.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(20, 10), qRgb(0, 0, 0));
}

TEST(JpegEncode, OddSizesAndOnePixel) {
    // None of these sides is a multiple of 8, so the encoder has to fill up the blocks at the
    // edges. The decoded image must not show that padding in its size.
    for (const QSize size : {QSize(1, 1), QSize(17, 3), QSize(3, 29)}) {
        SCOPED_TRACE(size.width());
        QImage image(size, QImage::Format_ARGB32);
        image.fill(qRgb(200, 100, 50));
        const QImage back = decodeJpeg(encodeJpeg(image, nullptr), nullptr);
        ASSERT_EQ(back.size(), size);
        EXPECT_LE(difference(image, back).max, 6);
    }
}

TEST(JpegEncode, BaselineJfifWithThreeComponentsInOneScan) {
    // Width and height differ, so that exchanging them in the frame header would be noticed below.
    const QByteArray jpeg = encodeJpeg(gradient(33, 20), nullptr);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    ASSERT_TRUE(jpeg.endsWith("\xFF\xD9"));
    const auto s = segments(jpeg);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.front().marker, 0xE0); // APP0
    // The explicit length keeps the zero byte that ends the identifier.
    EXPECT_TRUE(s.front().body.startsWith(QByteArray("JFIF\0", 5)));
    EXPECT_EQ(countMarker(s, 0xC0), 1); // SOF0: baseline
    for (const int otherFrame : {0xC1, 0xC2, 0xC3, 0xC9, 0xCA})
        EXPECT_EQ(countMarker(s, otherFrame), 0) << std::hex << otherFrame;
    EXPECT_EQ(countMarker(s, 0xDA), 1); // one scan: not progressive
    const auto sof =
        std::find_if(s.begin(), s.end(), [](const Segment& x) { return x.marker == 0xC0; });
    ASSERT_GE(sof->body.size(), 6);
    EXPECT_EQ(uchar(sof->body[0]), 8);                               // precision
    EXPECT_EQ((uchar(sof->body[1]) << 8) | uchar(sof->body[2]), 20); // height
    EXPECT_EQ((uchar(sof->body[3]) << 8) | uchar(sof->body[4]), 33); // width
    EXPECT_EQ(uchar(sof->body[5]), 3);                               // components
}

// The quantisation tables are the standard's example tables scaled for
// quality 90: each entry (q x 20 + 50) div 100, at least 1.
TEST(JpegEncode, QuantisationTablesOfQuality90) {
    static constexpr std::array<int, 64> luminance{
        16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    static constexpr std::array<int, 64> chrominance{
        17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
        99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
        99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
    // Where each zig-zag position of the file lies in the natural (row-major) order.
    static constexpr std::array<int, 64> zigzag{
        0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
        41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
        30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    // At quality 90 the factor is 200 - 2 * 90 = 20 percent. 16 becomes 370 div 100 = 3, and 99
    // becomes 20. The smallest entry, 10, still gives 2, so the lower bound of 1 does not take
    // effect in these tables.
    const auto scaled = [](int q) { return std::max(1, (q * 20 + 50) / 100); };

    std::array<std::array<int, 64>, 4> tables{};
    std::array<bool, 4> present{};
    for (const Segment& s : segments(encodeJpeg(gradient(16, 16), nullptr))) {
        if (s.marker != 0xDB) continue;
        // One segment may hold several tables, each an information byte followed by 64 entries,
        // hence the steps of 65.
        for (qsizetype i = 0; i + 65 <= s.body.size(); i += 65) {
            // The upper four bits give the entry size, zero for 8 bits; the lower ones give the
            // table number.
            const int info = uchar(s.body[i]);
            ASSERT_EQ(info >> 4, 0) << "8-bit entries in a baseline file";
            const int id = info & 3;
            present[id] = true;
            // Puts the entries back into row-major order: the third in the file, k = 2, belongs at
            // 8, the start of the second row.
            for (int k = 0; k < 64; ++k) tables[id][zigzag[k]] = uchar(s.body[i + 1 + k]);
        }
    }
    // A missing table would otherwise be compared as 64 zeros and bury the cause under mismatches.
    ASSERT_TRUE(present[0]);
    ASSERT_TRUE(present[1]);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(tables[0][k], scaled(luminance[k])) << "luminance " << k;
        EXPECT_EQ(tables[1][k], scaled(chrominance[k])) << "chrominance " << k;
    }
}

TEST(JpegEncode, NullImageIsAnError) {
    QString error;
    EXPECT_TRUE(encodeJpeg(QImage(), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(JpegDecode, Greyscale) {
    // A ramp from 0 to 248 in steps of 8, the same in each row, so one row of the result is enough
    // to check.
    const QByteArray jpeg = makeWithLibjpeg({JCS_GRAYSCALE, 1}, 32, 16,
                                            [](int x, int, JSAMPLE* p) { p[0] = JSAMPLE(x * 8); });
    QString error;
    const QImage image = decodeJpeg(jpeg, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(32, 16));
    for (int x = 0; x < 32; ++x) {
        const QRgb p = image.pixel(x, 5);
        EXPECT_EQ(qRed(p), qGreen(p));
        EXPECT_EQ(qRed(p), qBlue(p));
        EXPECT_NEAR(qRed(p), x * 8, 6);
    }
}

// Adobe's CMYK files hold inverted inks: stored 255 - ink.
TEST(JpegDecode, AdobeCmyk) {
    // libjpeg adds the Adobe marker to CMYK files by itself.
    const QByteArray jpeg = makeWithLibjpeg({JCS_CMYK, 4}, 16, 16, [](int x, int, JSAMPLE* p) {
        if (x < 8) { // red: magenta and yellow ink
            // In the order cyan, magenta, yellow, black, 255 stands for no ink and 0 for full ink.
            p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
        } else { // 50 % black
            // A stored 128 is an ink of 127, which leaves 128 of 255 of the light: the grey
            // expected below.
            p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 128;
        }
    });
    QString error;
    const QImage image = decodeJpeg(jpeg, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    // The colours meet at x = 8, a block boundary, and both samples are taken well away from it.
    const QRgb red = image.pixel(2, 8), grey = image.pixel(13, 8);
    EXPECT_NEAR(qRed(red), 255, 4);
    EXPECT_NEAR(qGreen(red), 0, 4);
    EXPECT_NEAR(qBlue(red), 0, 4);
    EXPECT_NEAR(qRed(grey), 128, 4);
    EXPECT_NEAR(qGreen(grey), 128, 4);
    EXPECT_NEAR(qBlue(grey), 128, 4);
}

TEST(JpegDecode, Progressive) {
    const QImage source = gradient(40, 30);
    LibjpegFile made;
    made.progressive = true;
    const QByteArray jpeg = makeWithLibjpeg(made, 40, 30, [&](int x, int y, JSAMPLE* p) {
        const QRgb c = source.pixel(x, y);
        p[0] = JSAMPLE(qRed(c)), p[1] = JSAMPLE(qGreen(c)), p[2] = JSAMPLE(qBlue(c));
    });
    // Makes sure that the file really has several scans, as otherwise the test would repeat the
    // baseline case.
    EXPECT_GT(countMarker(segments(jpeg), 0xDA), 1);
    QString error;
    const QImage image = decodeJpeg(jpeg, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    // Looser than for our own encoder, because libjpeg's defaults use a lower quality and store
    // colour at reduced resolution.
    EXPECT_LT(difference(source, image).mean, 3.0);
}

TEST(JpegDecode, DataAfterTheEndIsIgnored) {
    const QByteArray jpeg = encodeJpeg(gradient(16, 16), nullptr) + QByteArray("trailing bytes");
    EXPECT_FALSE(decodeJpeg(jpeg, nullptr).isNull());
}

// Runs from the empty file to the one lacking just its last byte. libjpeg by itself pads a file
// that ends early and merely warns, so the decoder has to turn that into an error.
TEST(JpegDecode, EveryTruncationIsAnError) {
    const QByteArray jpeg = encodeJpeg(gradient(24, 16), nullptr);
    for (qsizetype n = 0; n < jpeg.size(); ++n) {
        QString error;
        EXPECT_TRUE(decodeJpeg(jpeg.left(n), &error).isNull()) << n << " of " << jpeg.size();
        EXPECT_FALSE(error.isEmpty()) << n;
    }
}

struct Bad {
    const char* name;
    // A function rather than ready bytes, so that an input is built when its own test runs and not
    // while the program starts.
    std::function<QByteArray()> make;
    const char* messagePart;
};

// Overwrites the size in the frame header and leaves the scan data alone. After the marker come
// two bytes of length and one of precision, then height before width, high byte first: 60000 is
// written as EA 60. The file must contain a baseline frame marker, as the search result is used
// unchecked.
QByteArray withSize(QByteArray jpeg, int width, int height) {
    const auto at = jpeg.indexOf("\xFF\xC0");
    jpeg[at + 5] = char(height >> 8);
    jpeg[at + 6] = char(height);
    jpeg[at + 7] = char(width >> 8);
    jpeg[at + 8] = char(width);
    return jpeg;
}

QByteArray randomBytes(int n, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray b(n, '\0');
    for (char& c : b) c = char(random.bounded(256));
    return b;
}

// The names become parts of test names, so they are limited to letters, digits and underscores.
// The two enlarged files differ in the expected refusal: 60000 x 60000 is too big as such, while
// 8000 x 8000 fails as damaged because its data covers a 16 x 16 picture.
const Bad kBad[] = {
    {"empty", [] { return QByteArray(); }, "повреждён"},
    {"text", [] { return QByteArray("hello, world"); },
     "повреждён или не поддерживается (это не JPEG)"},
    {"png", [] { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); }, "повреждён"},
    {"soi_only", [] { return QByteArray("\xFF\xD8"); }, "повреждён"},
    {"soi_then_noise", [] { return QByteArray("\xFF\xD8\xFF") + randomBytes(500, 1); },
     "повреждён"},
    {"noise", [] { return randomBytes(2000, 2); }, "повреждён"},
    {"huge", [] { return withSize(encodeJpeg(gradient(16, 16), nullptr), 60000, 60000); }, "велик"},
    {"zero_width", [] { return withSize(encodeJpeg(gradient(16, 16), nullptr), 0, 16); },
     "повреждён"},
    {"large_without_data",
     [] { return withSize(encodeJpeg(gradient(16, 16), nullptr), 8000, 8000); }, "повреждён"},
    {"two_components",
     [] {
         // Two components match no usual colour space; JCS_UNKNOWN makes libjpeg store them
         // unconverted.
         return makeWithLibjpeg({JCS_UNKNOWN, 2}, 8, 8,
                                [](int, int, JSAMPLE* p) { p[0] = p[1] = 9; });
     },
     "цветовое пространство"},
    {"hundreds_of_scans",
     [] {
         // Produces 190 scans, above the limit of 100 that the message names, although the picture
         // is tiny and the file valid.
         LibjpegFile made;
         made.progressive = true;
         made.oneScanPerCoefficient = true;
         return makeWithLibjpeg(made, 16, 16, [](int x, int y, JSAMPLE* p) {
             p[0] = JSAMPLE(x * 16), p[1] = JSAMPLE(y * 16), p[2] = 77;
         });
     },
     "слишком много проходов, больше 100"},
    {"scan_data_cut_short",
     [] {
         QByteArray jpeg = encodeJpeg(gradient(64, 64), nullptr);
         const auto sos = jpeg.indexOf("\xFF\xDA");
         // Keeps the 14 bytes of the scan header and 26 bytes of data, then closes the file
         // properly. The end marker is present, so the missing data itself has to be noticed.
         return jpeg.left(sos + 40) + QByteArray("\xFF\xD9");
     },
     "повреждён"},
};

class JpegBad : public ::testing::TestWithParam<Bad> {};

// The message is Russian: no Latin letter but in the names of the format and
// its library and in a size such as "60000 x 60000".
TEST_P(JpegBad, RefusedWithMessage) {
    QString error;
    EXPECT_TRUE(decodeJpeg(GetParam().make(), &error).isNull());
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().messagePart))) << error.toStdString();
    // Takes the permitted Latin words out of a copy, leaving the message whole for the failure
    // output. From "60000 x 60000" the pattern removes "0 x 6", which is enough to drop the
    // letter.
    const QString words = QString(error)
                              .remove(QStringLiteral("libjpeg"))
                              .remove(QStringLiteral("JPEG"))
                              .remove(QRegularExpression(QStringLiteral("\\d x \\d")));
    EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
        << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Inputs, JpegBad, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage anywhere in the file gives a picture or an error, and the decoder
// stays usable afterwards.
TEST(JpegDecode, DamagedBytesNeverCrash) {
    const QByteArray good = encodeJpeg(gradient(32, 32), nullptr);
    // The fixed seed repeats the same 300 damaged files in each run.
    QRandomGenerator random(5);
    for (int round = 0; round < 300; ++round) {
        QByteArray bad = good;
        for (int k = 0; k < 3; ++k)
            bad[random.bounded(int(bad.size()))] = char(random.bounded(256));
        QString error;
        const QImage image = decodeJpeg(bad, &error);
        // Damage may hit bytes that still decode, so a picture is as acceptable as an error;
        // returning neither is not.
        EXPECT_TRUE(!image.isNull() || !error.isEmpty());
    }
    // Shows that the failed attempts left nothing behind that would spoil a later decode.
    EXPECT_FALSE(decodeJpeg(good, nullptr).isNull());
}

} // namespace
