#include "platform/picture_loader.h"

#include "platform/bmp_io.h"
#include "platform/jpeg_io.h"
#include "platform/raster.h"
#include "support/byte_list.h"
#include "support/files.h"
#include "support/large_bmp.h"
#include "support/resident_memory.h"
#include "support/rle_bmp.h"
#include "support/special_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <bit>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

using namespace morvi;

namespace {

QImage sample() {
    QImage image(21, 14, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x < 10 ? qRgb(255, 255, 255) : qRgb(20, 40, 200));
    return image;
}

QImage sampleMono() {
    QImage image(19, 7, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int x = 0; x < 19; x += 2) image.setPixel(x, 3, 1);
    return image;
}

// sample() run-length compressed: every row a run of 10 white pixels and one
// of 11 blue ones.
QByteArray sampleRle(int bitCount) {
    const QImage image = sample();
    const int white = 0, blue = bitCount == 8 ? 1 : 0x11;
    QByteArray stream;
    for (int y = 0; y < image.height(); ++y)
        stream += testing_support::byteList({10, white, 11, blue, 0, 0});
    stream += testing_support::byteList({0, 1});
    return testing_support::rleBmp(bitCount, image.width(), image.height(), stream,
                                   {qRgb(255, 255, 255), qRgb(20, 40, 200)});
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// 2 x 1 GIF: pixel 0 transparent (its colour black), pixel 1 red.
constexpr char kGifBytes[] = "GIF89a\x02\x00\x01\x00\x80\x00\x00"    // screen, 2 colours
                             "\x00\x00\x00\xFF\x00\x00"              // black, red
                             "!\xF9\x04\x01\x00\x00\x00\x00"         // index 0 transparent
                             ",\x00\x00\x00\x00\x02\x00\x01\x00\x00" // image 2 x 1
                             "\x02\x02\x44\x0A\x00;";                // LZW: clear 0 1 end
const QByteArray kGif(kGifBytes, sizeof kGifBytes - 1);

class PictureFiles : public testing_support::TemporaryFiles {};

struct Readable {
    const char* name; // file name, UTF-8
    std::function<QByteArray()> bytes;
    int maxDifference; // per channel, against sample()
};

class PictureLoads : public PictureFiles, public ::testing::WithParamInterface<Readable> {};

TEST_P(PictureLoads, GivesThePicture) {
    const QString path = write(QString::fromUtf8(GetParam().name), GetParam().bytes());
    QString error;
    const QImage image = loadPicture(path, &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    const QImage expected = sample();
    ASSERT_EQ(image.size(), expected.size());
    int worst = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y), b = expected.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    }
    EXPECT_LE(worst, GetParam().maxDifference);
}

const Readable kReadable[] = {
    {"picture.bmp", [] { return writeBmp24(sample()); }, 0},
    {"Герб №1 «печать».bmp", [] { return writeBmp24(sample()); }, 0},
    {"photo.jpg", [] { return encodeJpeg(sample(), nullptr); }, 40},
    {"photo.JPEG", [] { return encodeJpeg(sample(), nullptr); }, 40},
    {"drawing.png", [] { return png(sample()); }, 0},
    {"bitmap_named.jpg", [] { return writeBmp24(sample()); }, 0},
    {"rle8.bmp", [] { return sampleRle(8); }, 0},
    {"rle4.bmp", [] { return sampleRle(4); }, 0},
    {"jpeg_named.bmp", [] { return encodeJpeg(sample(), nullptr); }, 40},
    {"png_named.bmp", [] { return png(sample()); }, 0},
    {"no_extension", [] { return png(sample()); }, 0},
};

INSTANTIATE_TEST_SUITE_P(Files, PictureLoads, ::testing::ValuesIn(kReadable), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        if (std::isalnum(uchar(c))) name += c;
    return name.empty() ? std::string("nonascii") : name;
});

TEST_F(PictureFiles, OneBitBitmapStaysOneBit) {
    const QImage mono = sampleMono();
    const QImage image = loadPicture(write("mask.bmp", writeBmp1(mono)), nullptr);
    ASSERT_EQ(image.format(), QImage::Format_Mono);
    EXPECT_EQ(image.colorTable(), mono.colorTable());
    EXPECT_EQ(image, mono);
}

TEST_F(PictureFiles, TransparentPartsBecomeWhite) {
    QImage image(4, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(255, 0, 0, 255));
    image.setPixel(2, 0, qRgba(0, 0, 0, 255));
    image.setPixel(3, 0, qRgba(0, 0, 255, 0));
    QString error;
    const QImage loaded = loadPicture(write("logo.png", png(image)), &error);
    ASSERT_FALSE(loaded.isNull()) << error.toStdString();
    EXPECT_FALSE(loaded.hasAlphaChannel());
    EXPECT_EQ(loaded.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(loaded.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(loaded.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(loaded.pixel(3, 0), qRgb(255, 255, 255));
}

TEST_F(PictureFiles, GifThroughQt) {
    QString error;
    const QImage loaded = loadPicture(write("anim.gif", kGif), &error);
    ASSERT_FALSE(loaded.isNull()) << error.toStdString();
    EXPECT_EQ(loaded.size(), QSize(2, 1));
    EXPECT_EQ(loaded.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(loaded.pixel(1, 0), qRgb(255, 0, 0));
}

// A one-bit PNG packs 64 megapixels into a small file; a picture the BMP
// reader would refuse must not get into a design that is then saved.
TEST_F(PictureFiles, PictureOverSixtyFourMegapixelsIsRefused) {
    QImage huge(8193, 8193, QImage::Format_Mono);
    huge.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    huge.fill(0);
    QString error;
    EXPECT_TRUE(loadPicture(write("huge.png", png(huge)), &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("huge.png"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("64"))) << error.toStdString();

    QImage limit(8192, 8192, QImage::Format_Mono);
    limit.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    limit.fill(0);
    EXPECT_FALSE(loadPicture(write("limit.png", png(limit)), &error).isNull())
        << error.toStdString();
}

struct Unreadable {
    const char* name;
    std::function<QByteArray()> bytes; // nullptr: no file is written
    const char* reasonPart;
};

class PictureRefused : public PictureFiles, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(PictureRefused, ErrorNamesTheFile) {
    const QString name = QString::fromUtf8(GetParam().name);
    const QString path = GetParam().bytes ? write(name, GetParam().bytes()) : dir.filePath(name);
    QString error;
    EXPECT_TRUE(loadPicture(path, &error).isNull());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось открыть рисунок «") + name + "»: "))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromUtf8(GetParam().reasonPart))) << error.toStdString();
}

// sample()'s files with headers that claim another size.
QByteArray bmpClaiming(int width, int height) {
    QByteArray b = writeBmp24(sample());
    qToLittleEndian<qint32>(width, b.data() + 18);
    qToLittleEndian<qint32>(height, b.data() + 22);
    return b;
}
QByteArray jpegClaiming(int width, int height) {
    QByteArray b = encodeJpeg(sample(), nullptr);
    const qsizetype sof = b.indexOf("\xFF\xC0");
    qToBigEndian<quint16>(quint16(height), b.data() + sof + 5);
    qToBigEndian<quint16>(quint16(width), b.data() + sof + 7);
    return b;
}

// A one-bit grey PNG of width x height, every point white, put together by
// hand: Qt's PNG writer refuses the sides its reader refuses.
QByteArray whitePng(quint32 width, quint32 height) {
    const auto crc32 = [](const QByteArray& bytes) {
        quint32 crc = 0xFFFFFFFF;
        for (const char c : bytes) {
            crc ^= uchar(c);
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
        return ~crc;
    };
    const auto chunk = [&](const char* type, const QByteArray& data) {
        QByteArray out(4, 0);
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray typed = QByteArray(type) + data;
        QByteArray crc(4, 0);
        qToBigEndian<quint32>(crc32(typed), crc.data());
        return out + typed + crc;
    };
    QByteArray header(13, 0);
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 1; // bits per point; colour type 0 (grey), no interlacing
    // Each row: filter 0, then the points, 1 for white.
    const QByteArray row = QByteArray(1, 0) + QByteArray(qsizetype(width + 7) / 8, '\xFF');
    const QByteArray zlibStream = qCompress(row.repeated(height), 9).mid(4); // no length prefix
    return QByteArray("\x89PNG\r\n\x1a\n") + chunk("IHDR", header) + chunk("IDAT", zlibStream) +
           chunk("IEND", {});
}

// The tallest PNG Qt reads; one point taller is refused as too large, below.
TEST_F(PictureFiles, PngOfAMillionPointsASideLoads) {
    QString error;
    const QImage tall = loadPicture(write("tall.png", whitePng(1, 1000000)), &error);
    ASSERT_FALSE(tall.isNull()) << error.toStdString();
    EXPECT_EQ(tall.size(), QSize(1, 1000000));
    EXPECT_EQ(tall.pixel(0, 999999), qRgb(255, 255, 255));
}

const Unreadable kUnreadable[] = {
    {"missing.bmp", nullptr, "не найден"},
    {"нет такого.jpg", nullptr, "не найден"},
    {"empty.bmp", [] { return QByteArray(); }, "пуст"},
    {"zero.bmp", [] { return bmpClaiming(0, 0); }, "ни одной точки"},
    {"huge.bmp", [] { return bmpClaiming(8193, 8193); }, "слишком велик (8193 x 8193 точек)"},
    {"zero.jpg", [] { return jpegClaiming(0, 14); }, "JPEG повреждён"},
    {"huge.jpg", [] { return jpegClaiming(8193, 8193); }, "слишком велик (8193 x 8193 точек)"},
    {"tall.png", [] { return whitePng(1, 1000001); }, "слишком велик (1 x 1000001 точек)"},
    {"wide.png", [] { return whitePng(1000001, 1); }, "слишком велик (1000001 x 1 точек)"},
    {"garbage.bmp", [] { return QByteArray("this is not a picture at all"); }, "не распознан"},
    {"notes.txt", [] { return QByteArray("Lorem ipsum dolor sit amet\n"); }, "не распознан"},
    {"cut.jpg", [] { return encodeJpeg(sample(), nullptr).left(300); }, "JPEG"},
    {"cut.bmp", [] { return writeBmp24(sample()).left(200); }, "обрезан"},
    {"compressed.bmp",
     [] {
         QByteArray b = writeBmp24(sample());
         b[28] = 8;
         b[30] = 1; // RLE8
         return b;
     },
     "RLE"},
    {"damaged_rle.bmp",
     [] {
         QByteArray b = sampleRle(8);
         b[1078] = 12; // the first run, after the 256 colours, overruns its row
         return b;
     },
     "RLE"},
    {"cut_rle.bmp", [] { return sampleRle(4).chopped(2); }, "обрезан"},
    {"cut.png", [] { return png(sample()).left(60); }, "повреждён"},
};

INSTANTIATE_TEST_SUITE_P(Files, PictureRefused, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 if (std::isalnum(uchar(c))) name += c;
                             return name.empty() ? std::string("nonascii") : name;
                         });

TEST_F(PictureFiles, FolderIsRefused) {
    QDir(dir.path()).mkdir("pictures.bmp");
    QString error;
    EXPECT_TRUE(loadPicture(dir.filePath("pictures.bmp"), &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("«pictures.bmp»"))) << error.toStdString();
}

// A named pipe that nobody writes to would hold the program for ever, and a
// device would be read for as long as the size limit allows.
TEST_F(PictureFiles, PipeOrDeviceIsRefusedAtOnce) {
    const QString fifo = dir.filePath(QStringLiteral("pipe.bmp"));
    ASSERT_TRUE(testing_support::makeFifo(fifo));
    for (const QString& path : {fifo, QString::fromLatin1(testing_support::kEndlessDevice)}) {
        testing_support::FifoWatchdog watchdog(fifo);
        QString error;
        EXPECT_TRUE(loadPicture(path, &error).isNull());
        EXPECT_FALSE(watchdog.stop()) << "waited on " << path.toStdString();
        EXPECT_TRUE(error.startsWith(
            QStringLiteral("Не удалось открыть рисунок «%1»: ").arg(QFileInfo(path).fileName())))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("не обычный файл"))) << error.toStdString();
    }
}

TEST_F(PictureFiles, ErrorPointerMayBeNull) {
    EXPECT_TRUE(loadPicture(dir.filePath("missing.png"), nullptr).isNull());
}

// ---------------------------------------------------------------------------
// Pictures read band by band: the masks, the pictures held no larger than they
// are drawn, and the memory they take.

// Colours on both sides of every threshold the slots use, in a pattern that
// differs from row to row; `alpha` adds transparent and half-transparent
// pixels.
QImage varied(int width, int height, bool alpha = false) {
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int v = (x * 7 + y * 13 + (x * y) % 17) % 256;
            line[x] = qRgba(v, (v + 64 + y) % 256, (255 - v + x) % 256,
                            alpha ? (x % 3 == 0   ? 0
                                     : x % 3 == 1 ? 128
                                                  : 255)
                                  : 255);
        }
    }
    return image;
}

QImage indexed(int width, int height) {
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (int i = 0; i < 256; ++i) colours << qRgb(i, (i * 5) % 256, 255 - i);
    image.setColorTable(colours);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, uint((x + 3 * y) % 256));
    return image;
}

QByteArray qtFile(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// writeBmp24 of the picture, stored top-down: the rows in reverse order under a
// negative height.
QByteArray topDownBmp(const QImage& image) {
    QByteArray b = writeBmp24(image.mirrored(false, true));
    testing_support::putLittleEndian(b, 22, quint32(-image.height()), 4);
    return b;
}

struct BandFile {
    const char* name;
    std::function<QByteArray()> bytes;
};

// Sizes that take several bands of the file (about 1 MB each), of libjpeg's
// rows (16) and of the slices a picture with transparency is put on white in
// (64 K pixels).
const BandFile kBandFiles[] = {
    {"rgb24.bmp", [] { return writeBmp24(varied(700, 1300)); }},
    {"rgb24_topdown.bmp", [] { return topDownBmp(varied(700, 1300)); }},
    {"rgb565.bmp", [] { return writeBmp16(varied(1200, 500)); }},
    {"mono.bmp",
     [] {
         return writeBmp1(
             varied(3000, 3000).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
     }},
    {"indexed.bmp", [] { return qtFile(indexed(1500, 800), "BMP"); }},
    {"argb32.bmp", [] { return qtFile(varied(600, 500, true), "BMP"); }},
    {"rle8.bmp", [] { return sampleRle(8); }},
    {"photo.jpg", [] { return encodeJpeg(varied(300, 70), nullptr); }},
    {"grey.png",
     [] { return qtFile(varied(90, 150).convertToFormat(QImage::Format_Grayscale8), "PNG"); }},
    {"alpha.png", [] { return qtFile(varied(300, 500, true), "PNG"); }},
    {"anim.gif", [] { return kGif; }},
};

class BandFiles : public PictureFiles, public ::testing::WithParamInterface<BandFile> {
  protected:
    QString file() { return write(QString::fromUtf8(GetParam().name), GetParam().bytes()); }
};

// The banded readers give the pictures the whole-file readers give.
TEST_P(BandFiles, PictureIsTheWholeFileReadersPicture) {
    const QString path = file();
    const QByteArray bytes = GetParam().bytes();
    QString error;
    const QImage picture = loadPicture(path, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    if (bytes.startsWith("BM")) {
        EXPECT_EQ(picture, readBmp(bytes, &error, BmpRunLength::Decoded));
    } else if (bytes.startsWith("\xFF\xD8")) {
        EXPECT_EQ(picture, decodeJpeg(bytes, &error));
    }
}

// Masks used to be made from the whole picture in 32 bits; the mask read band by
// band is the same, pixel for pixel, at every threshold.
TEST_P(BandFiles, MaskIsTheWholePicturesMask) {
    const QString path = file();
    QString error;
    const QImage picture = loadPicture(path, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    for (const int threshold : {0, 100, 128, 200, 254, 255}) {
        const QImage mask = loadPictureMask(path, uint8_t(threshold), &error);
        ASSERT_FALSE(mask.isNull()) << error.toStdString();
        EXPECT_EQ(mask.format(), QImage::Format_Mono);
        QImage whole = raster::makeMonoImage(picture.width(), picture.height());
        raster::uncolor(whole, 0, picture, uint8_t(threshold));
        EXPECT_EQ(mask, whole) << threshold;
    }
}

// Within the size it is drawn at, a picture is the whole picture; beyond it, a
// colour picture is the one reduction of the whole picture to that size.
TEST_P(BandFiles, PictureAtMostALargestSize) {
    const QString path = file();
    QString error;
    const QImage picture = loadPicture(path, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    EXPECT_EQ(loadPictureAtMost(path, picture.size(), &error), picture);
    for (const QSize largest :
         {QSize(picture.width() / 3, picture.height() / 2),
          QSize(picture.width() - 1, picture.height() * 2), QSize(picture.width(), 7)}) {
        const QImage atMost = loadPictureAtMost(path, largest, &error);
        ASSERT_FALSE(atMost.isNull()) << error.toStdString();
        if (picture.depth() <= 8) {
            EXPECT_EQ(atMost, picture); // one byte a pixel or less: kept as it is
            continue;
        }
        QImage reduced(picture.size().boundedTo(largest.expandedTo(QSize(1, 1))),
                       QImage::Format_RGB32);
        raster::stretchBlt(reduced, {0, 0, reduced.width(), reduced.height()}, picture,
                           {0, 0, picture.width(), picture.height()}, raster::Rop::SrcCopy);
        EXPECT_EQ(atMost, reduced) << largest.width() << " x " << largest.height();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BandFiles, ::testing::ValuesIn(kBandFiles), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        if (std::isalnum(uchar(c))) name += c;
    return name;
});

// Qt makes no 32-bit image as wide as the widest picture: its mask used to come
// out all white. Each run of ink is in it, and nothing else.
TEST_F(PictureFiles, WidestPicturesMaskHasItsInk) {
    constexpr int kWidest = 64 * 1024 * 1024;
    const std::vector<testing_support::PixelRun> runs{
        {0, 0, 3}, {0, 65530, 12}, {0, 40'000'000, 700}, {0, kWidest - 5, 5}};
    const QString path = write(
        "widest.bmp", testing_support::rleBmp(8, kWidest, 1, testing_support::sparseRle8(1, runs),
                                              {qRgb(255, 255, 255), qRgb(0, 0, 0)}));
    QString error;
    const QImage mask = loadPictureMask(path, 128, &error);
    ASSERT_EQ(mask.size(), QSize(kWidest, 1)) << error.toStdString();
    int64_t inkShown = 0, inkWanted = 0;
    for (const auto& run : runs) {
        inkWanted += run.length;
        for (int64_t x = run.x; x < run.x + run.length; ++x)
            EXPECT_EQ(mask.pixelIndex(int(x), 0), 1) << x;
    }
    const uchar* bits = mask.constScanLine(0);
    for (int i = 0; i < kWidest / 8; ++i) inkShown += std::popcount(bits[i]);
    EXPECT_EQ(inkShown, inkWanted);
}

TEST_F(PictureFiles, MaskAndReducedPictureFailAsThePictureDoes) {
    for (const QString& name : {QStringLiteral("missing.bmp"), QStringLiteral("cut.bmp")}) {
        if (name == QStringLiteral("cut.bmp")) write(name, writeBmp24(sample()).left(200));
        QString pictureError, maskError, atMostError;
        EXPECT_TRUE(loadPicture(dir.filePath(name), &pictureError).isNull());
        EXPECT_TRUE(loadPictureMask(dir.filePath(name), 128, &maskError).isNull());
        EXPECT_TRUE(loadPictureAtMost(dir.filePath(name), QSize(5, 5), &atMostError).isNull());
        EXPECT_EQ(maskError, pictureError);
        EXPECT_EQ(atMostError, pictureError);
        EXPECT_TRUE(pictureError.contains(name)) << pictureError.toStdString();
    }
    EXPECT_TRUE(loadPictureMask(dir.filePath("missing.png"), 128, nullptr).isNull());
}

// A large colour picture held no larger than it is drawn is never held whole:
// a 4000 x 4000 24-bit BMP (48 MB, 64 MB in 32 bits) reduced to 1000 x 1000
// (4 MB) takes a few MB besides.
TEST_F(PictureFiles, ReducedPictureTakesMemoryForTheReductionOnly) {
#ifdef MORVI_SKIP_MEMORY_BOUND
    GTEST_SKIP() << MORVI_SKIP_MEMORY_BOUND;
#endif
    const QString path = dir.filePath(QStringLiteral("large.bmp"));
    ASSERT_TRUE(testing_support::writeLargeBmp(path, 4000, 4000));
    if (!testing_support::resetPeakResident()) GTEST_SKIP() << "no resettable peak";
    const double before = testing_support::residentMb();
    QString error;
    const QImage reduced = loadPictureAtMost(path, QSize(1000, 1000), &error);
    const double growth = testing_support::peakResidentMb() - before;
    ASSERT_EQ(reduced.size(), QSize(1000, 1000)) << error.toStdString();
    EXPECT_LT(growth, 24.0);
}

} // namespace
