// Saving the final seal as a picture: the names the dialog's choice becomes,
// the 16-bit bitmap and the baseline JPEG read back by our readers and by
// ImageMagick, and a failed write that leaves an existing file as it was.
#include "output/delivery_commands.h"
#include "output/picture_export.h"
#include "platform/bmp_io.h"
#include "platform/jpeg_io.h"
#include "support/files.h"
#include "support/gui_test_environment.h"
#include "support/recording_dialogs.h"
#include "support/unprivileged_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace morvi {
namespace {

using testing_support::readAll;
using testing_support::RecordingDialogs;
using testing_support::UnprivilegedFiles;

// The table pins the naming rule that the dialog tests below rely on: the format's own extension
// counts wherever it stands in the name, so x.bmpx stays as it is, while the other format's
// extension does not count, so seal.bmp saved as JPEG becomes seal.bmp.jpg.
TEST(PictureExportNameTest, AppendsTheExtensionOnlyWhenTheNameLacksIt) {
    struct Case {
        const char* chosen;
        PictureFormat format;
        const char* written;
    };
    const Case cases[] = {
        {"seal", PictureFormat::Jpeg, "seal.jpg"},
        {"seal.JPG", PictureFormat::Jpeg, "seal.JPG.jpg"}, // the search is case-sensitive
        {"a.jpg.old", PictureFormat::Jpeg, "a.jpg.old"},   // contains ".jpg" somewhere
        {"seal.bmp", PictureFormat::Jpeg, "seal.bmp.jpg"},
        {"seal", PictureFormat::Bitmap16, "seal.bmp"},
        {"/tmp/печать.bmp", PictureFormat::Bitmap16, "/tmp/печать.bmp"},
        {"x.bmpx", PictureFormat::Bitmap16, "x.bmpx"},
        {"seal.BMP", PictureFormat::Bitmap16, "seal.BMP.bmp"},
    };
    for (const Case& c : cases) {
        // The Cyrillic name in the table is UTF-8, so both sides are converted explicitly and
        // compared as QString.
        EXPECT_EQ(pictureExportName(QString::fromUtf8(c.chosen), c.format),
                  QString::fromUtf8(c.written))
            << c.chosen;
    }
    // These are the filter indexes that the ChosenFile answers below carry: 0 gives a bitmap, 1 a
    // JPEG.
    EXPECT_EQ(pictureFormatOfFilter(0), PictureFormat::Bitmap16);
    EXPECT_EQ(pictureFormatOfFilter(1), PictureFormat::Jpeg);
}

// A seal-like 16-bit picture: white, black, and colours that 5-6-5 reduces.
QImage sampleSeal(int size) {
    // The image is 5-6-5 from the start, so setPixel reduces each colour at once: red 200 is kept
    // as 25 of 31 and reads back as 206. A lossless file can therefore be compared with the seal
    // without a tolerance.
    QImage image(size, size, QImage::Format_RGB16);
    image.fill(Qt::white);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The first matching branch wins: the left quarter is black down to the bottom, the
            // top quarter is coloured only to the right of it, and the diagonal lines cross what
            // remains. The points tested below depend on this; at size 1000, for example, (999,
            // 999) is white because 1998 % 7 is 3.
            if (x < size / 4)
                image.setPixel(x, y, qRgb(0, 0, 0));
            else if (y < size / 4)
                image.setPixel(x, y, qRgb(200, 30, 90));
            else if ((x + y) % 7 == 0)
                image.setPixel(x, y, qRgb(17, 130, 250));
        }
    return image;
}

// Returns an empty string on success, otherwise what convert wrote to standard error. `output` is
// filled only on success, and a run may take at most 60 seconds.
QString imageMagick(const QStringList& args, QByteArray* output = nullptr) {
    QProcess process;
    process.start(QStringLiteral("convert"), args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString::fromLocal8Bit(process.readAllStandardError());
    if (output) *output = process.readAllStandardOutput();
    return {};
}

QString identify(const QString& format, const QString& path) {
    QProcess process;
    process.start(QStringLiteral("identify"), {QStringLiteral("-format"), format, path});
    process.waitForFinished(60000);
    // Trimming removes a trailing line break, so callers can compare the whole answer with one
    // string.
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The picture as ImageMagick decodes it, through a PPM it writes.
QImage decodedByImageMagick(const QString& path) {
    QByteArray ppm;
    // "ppm:-" sends the picture to standard output. PPM is uncompressed, so reading it through Qt
    // adds no loss to ImageMagick's decoding.
    const QString error = imageMagick({path, QStringLiteral("ppm:-")}, &ppm);
    // A failure here does not end the test; callers check the size of the returned image before
    // they look at its pixels.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return QImage::fromData(ppm, "PPM");
}

TEST(PictureExportTest, BitmapIsSixteenBitFiveSixFiveAndReadsBackExactly) {
    const QImage seal = sampleSeal(1000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seal.bmp"));
    QString error;
    ASSERT_TRUE(exportPicture(seal, path, PictureFormat::Bitmap16, &error)) << error.toStdString();

    const QByteArray bytes = readAll(path);
    // The last header field read below ends at byte 66, so a shorter file stops the test before
    // the lambdas could read past its end.
    ASSERT_GT(bytes.size(), 70);
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    EXPECT_EQ(u16(28), 16); // bits per pixel
    EXPECT_EQ(u32(30), 3u); // BI_BITFIELDS
    // The red, green and blue masks follow the 14-byte file header and the 40-byte info header,
    // hence offset 54. They have 5, 6 and 5 bits set.
    EXPECT_EQ(u32(54), 0xF800u);
    EXPECT_EQ(u32(58), 0x07E0u);
    EXPECT_EQ(u32(62), 0x001Fu);

    const QImage ours = readBmp(bytes, &error);
    ASSERT_FALSE(ours.isNull()) << error.toStdString();
    EXPECT_EQ(ours.size(), QSize(1000, 1000));
    EXPECT_EQ(ours.format(), QImage::Format_RGB16);
    EXPECT_EQ(ours, seal); // the very 16-bit values
    EXPECT_EQ(ours.pixel(0, 999), qRgb(0, 0, 0));
    EXPECT_EQ(ours.pixel(999, 999), qRgb(255, 255, 255));

    const QImage theirs = decodedByImageMagick(path);
    ASSERT_EQ(theirs.size(), QSize(1000, 1000));
    // Black and white have all bits clear or all set, so they widen to the same 8-bit values by
    // either method and can be compared exactly.
    EXPECT_EQ(theirs.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(theirs.pixel(999, 999), qRgb(255, 255, 255));
    // ImageMagick widens 5 and 6 bits its own way; within one step of ours.
    const QRgb a = theirs.pixel(500, 100), b = seal.pixel(500, 100);
    // One step of a 5-bit channel is 8 of 256 and one step of a 6-bit channel is 4, which gives
    // the tolerances for red and blue and for green.
    EXPECT_NEAR(qRed(a), qRed(b), 8);
    EXPECT_NEAR(qGreen(a), qGreen(b), 4);
    EXPECT_NEAR(qBlue(a), qBlue(b), 8);
}

TEST(PictureExportTest, JpegIsBaselineQualityNinetyAndReadsBack) {
    const QImage seal = sampleSeal(600);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seal.jpg"));
    QString error;
    ASSERT_TRUE(exportPicture(seal, path, PictureFormat::Jpeg, &error)) << error.toStdString();

    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF"));
    // JPEG puts a zero byte after an FF in its coded data, so the scan cannot produce this pair or
    // the next one by chance.
    EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xC0", 2)));  // baseline frame
    EXPECT_FALSE(bytes.contains(QByteArray("\xFF\xC2", 2))); // no progressive frame
    // %Q is the quality ImageMagick estimates from the quantisation tables, so the 90 is checked
    // from the file itself.
    EXPECT_EQ(identify(QStringLiteral("%m %w %h %Q %[interlace] %[channels]"), path),
              QStringLiteral("JPEG 600 600 90 None srgb"));

    const QImage ours = decodeJpeg(bytes, &error);
    ASSERT_FALSE(ours.isNull()) << error.toStdString();
    const QImage theirs = decodedByImageMagick(path);
    // JPEG is lossy, so both decoders are held to bounds, not exact values. At size 600 the points
    // lie in the black quarter, on white (1180 % 7 is 4) and in the coloured strip, whose red of
    // 200 was already 206 before encoding.
    for (const QImage& decoded : {ours, theirs}) {
        ASSERT_EQ(decoded.size(), QSize(600, 600));
        EXPECT_LT(qGray(decoded.pixel(20, 300)), 30);   // black stays dark
        EXPECT_GT(qGray(decoded.pixel(590, 590)), 225); // white stays light
        EXPECT_NEAR(qRed(decoded.pixel(400, 60)), 200, 24);
    }
}

class ExportCommandTest : public ::testing::Test {
  protected:
    void SetUp() override { state = std::make_unique<SealState>(); }
    // The permission test takes write access away from the folder. It must be given back before
    // `dir` is destroyed, because QTemporaryDir cannot delete the entries of a folder it may not
    // write to.
    void TearDown() override {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }
    std::unique_ptr<SealState> state;
    RecordingDialogs dialogs;
    QTemporaryDir dir;
    const QImage seal = sampleSeal(300);
};

TEST_F(ExportCommandTest, RefusesWithoutAFinalSealBeforeTheDialog) {
    DeliveryCommands commands(*state, dialogs);
    // An answer is queued although no dialog should open: if one did, the save would go ahead and
    // the checks on the filters and the folder would show it.
    dialogs.fileAnswers.push_back(ChosenFile{dir.filePath(QStringLiteral("x")), 0});
    commands.savePicture(nullptr);
    EXPECT_EQ(dialogs.messages, QStringList{kCreateSealFirst});
    EXPECT_TRUE(dialogs.filters.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ExportCommandTest, WritesTheFormatOfTheChosenFilterUnderTheCompletedName) {
    DeliveryCommands commands(*state, dialogs);
    // The answers serve the three calls in turn: JPEG, bitmap, then a cancelled dialog.
    dialogs.fileAnswers.push_back(ChosenFile{dir.filePath(QStringLiteral("seal")), 1});
    dialogs.fileAnswers.push_back(ChosenFile{dir.filePath(QStringLiteral("seal")), 0});
    dialogs.fileAnswers.push_back(std::nullopt); // cancelled
    commands.savePicture(&seal);
    commands.savePicture(&seal);
    commands.savePicture(&seal);
    EXPECT_EQ(dialogs.filters, QStringList(3, kPictureExportFilter));
    EXPECT_TRUE(readAll(dir.filePath(QStringLiteral("seal.jpg"))).startsWith("\xFF\xD8"));
    EXPECT_TRUE(readAll(dir.filePath(QStringLiteral("seal.bmp"))).startsWith("BM"));
    // Hidden files are counted too, so the cancelled call wrote nothing and no temporary file
    // stayed behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // The second save finds seal.jpg in the folder but writes seal.bmp, which is new, so nothing
    // is asked.
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// The question is about the file that would be replaced: the chosen name
// with the filter's extension added where it lacks one.
TEST_F(ExportCommandTest, AsksAboutTheNameWrittenAndKeepsTheFileOnNo) {
    struct Case {
        const char* existing;
        const char* chosen;
        int filter;
        bool asked;
    };
    const Case cases[] = {
        {"seal.bmp", "seal", 0, true},
        {"seal.jpg", "seal", 1, true},
        {"seal.bmp", "seal.bmp", 0, true},
        {"seal", "seal", 0, false},     // seal.bmp is written, a new file
        {"seal.bmp", "seal", 1, false}, // seal.jpg is written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.existing << " exists, " << c.chosen << " chosen");
        // Each case gets its own folder, so a file written by an earlier case cannot count as
        // existing.
        QTemporaryDir folder;
        const QString existing = folder.filePath(QString::fromUtf8(c.existing));
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const PictureFormat format = pictureFormatOfFilter(c.filter);
        const QString written =
            pictureExportName(folder.filePath(QString::fromUtf8(c.chosen)), format);
        DeliveryCommands commands(*state, dialogs);

        // "No" keeps the file.
        dialogs.questions.clear();
        dialogs.fileAnswers.push_back(
            ChosenFile{folder.filePath(QString::fromUtf8(c.chosen)), c.filter});
        // The refusal is queued in every case; where no question is expected, it also keeps a
        // wrongly asked one from passing as a "yes".
        dialogs.confirmAnswers.push_back(false);
        commands.savePicture(&seal);
        if (c.asked) {
            ASSERT_EQ(dialogs.questions.size(), 1);
            EXPECT_TRUE(dialogs.questions[0].contains(written))
                << dialogs.questions[0].toStdString();
            EXPECT_EQ(readAll(written), "old");
            // "Yes" replaces it.
            dialogs.fileAnswers.push_back(
                ChosenFile{folder.filePath(QString::fromUtf8(c.chosen)), c.filter});
            dialogs.confirmAnswers.push_back(true);
            commands.savePicture(&seal);
        } else {
            EXPECT_TRUE(dialogs.questions.isEmpty());
            // The unused "no" has to go, or the next case would start with an answer left over
            // from this one.
            dialogs.confirmAnswers.clear();
        }
        // The existing file keeps its content exactly when another name was written. With "seal"
        // existing and "seal" chosen as a bitmap, seal.bmp is written and "seal" still holds
        // "old"; with seal.bmp existing, the confirmed save has replaced it.
        EXPECT_EQ(readAll(existing) == "old", existing != written);
        const QByteArray bytes = readAll(written);
        // The bitmap is lossless and must equal the seal, while for the lossy JPEG only the
        // signature is checked.
        if (format == PictureFormat::Bitmap16)
            EXPECT_EQ(readBmp(bytes, nullptr), seal);
        else
            EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ExportCommandTest, FolderWithoutPermissionGivesTheMessageAndKeepsTheOldFile) {
    const QString target = dir.filePath(QStringLiteral("seal.jpg"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the picture saved before");
    old.close();
    // Neither the folder nor the file may be changed: for the owner as well,
    // when the test does not run as root.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    // Without write access to the folder, no new file can be created in it and none can be renamed
    // over the old one.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
    DeliveryCommands commands(*state, dialogs);
    dialogs.fileAnswers.push_back(ChosenFile{target, 1});
    // The target exists, so the replacement is confirmed first; the save then fails at the write
    // and not at the question.
    dialogs.confirmAnswers.push_back(true);
    {
        // Root ignores permission bits, so the save runs inside this scope, which ends before the
        // results are checked.
        UnprivilegedFiles unprivileged;
        commands.savePicture(&seal);
    }
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(
        dialogs.errors[0].startsWith(QStringLiteral("Не удалось записать файл «%1»").arg(target)))
        << dialogs.errors[0].toStdString();
    // The file kept its read permission, so its content can still be compared.
    EXPECT_EQ(readAll(target), "the picture saved before");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("seal.jpg")}); // no temporary file left
}

} // namespace
} // namespace morvi
