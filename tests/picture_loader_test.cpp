#include "platform/picture_loader.h"

#include "platform/bmp_io.h"
#include "platform/jpeg_io.h"
#include "support/rle_bmp.h"
#include "support/special_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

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

class PictureFiles : public ::testing::Test {
  protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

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

QByteArray zeroByZeroBmp() {
    QByteArray b = writeBmp24(sample());
    for (int i = 18; i < 26; ++i) b[i] = 0; // width and height
    return b;
}

const Unreadable kUnreadable[] = {
    {"missing.bmp", nullptr, "не найден"},
    {"нет такого.jpg", nullptr, "не найден"},
    {"empty.bmp", [] { return QByteArray(); }, "пуст"},
    {"zero.bmp", zeroByZeroBmp, "ни одной точки"},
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

} // namespace
