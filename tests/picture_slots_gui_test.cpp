// Every picture slot of the window, opened through its own button: the five
// centre slots ("Центр"), the underline pattern of the shown ring ("Параметры
// строк"), the frame pattern and the sub-picture ("Форма"). The first three
// hold one-colour masks, the sub-picture its colours.
#include "editor/image_view.h"
#include "output/final_seal.h"
#include "platform/bmp_io.h"
#include "platform/raster.h"
#include "support/editor_fixture.h"
#include "support/large_bmp.h"
#include "support/resident_memory.h"
#include "support/rle_bmp.h"
#include "support/special_files.h"

#include <QAbstractButton>
#include <QFileInfo>

namespace morvi {
namespace {

using testing_support::EditorFixture;
using testing_support::writeFile;

struct Slot {
    const char* name;
    const char* button; // opens the picture
    const char* view;   // shows it
    const QImage& (*picture)(const SealState&);
};

const Slot kSlots[] = {
    {"centre", "SpeedButton16", "Image4",
     [](const SealState& s) -> const QImage& { return s.centrePicBitmap[s.selectedPicture]; }},
    {"underline", "SpeedButton14", "Image1",
     [](const SealState& s) -> const QImage& { return s.underlinePictures[s.selectedRing]; }},
    {"frame", "SpeedButton2", "Imageramka",
     [](const SealState& s) -> const QImage& { return s.controls.framePattern; }},
    {"sub_picture", "Button1", "Image6",
     [](const SealState& s) -> const QImage& { return s.controls.subPicture; }},
};

void PrintTo(const Slot& slot, std::ostream* out) {
    *out << slot.name;
}

class PictureSlots : public EditorFixture, public ::testing::WithParamInterface<Slot> {
  protected:
    void open(const QString& path) {
        answerFile(path);
        control<QAbstractButton>(GetParam().button)->click();
    }
    const QImage& picture() const { return GetParam().picture(*state); }
    const QImage& shown() { return control<ImageView>(GetParam().view)->image(); }
};

// A named pipe nobody writes to used to hold the program for ever; a device
// was read up to the size limit. Both are refused at once with the message
// naming them, and the slot keeps its picture.
TEST_P(PictureSlots, PipeOrDeviceIsRefusedAtOnceAndTheSlotKeepsItsPicture) {
    const QString fifo = pathIn(QStringLiteral("pipe.bmp"));
    ASSERT_TRUE(testing_support::makeFifo(fifo));
    const QImage before = picture();
    for (const QString& path : {fifo, QString::fromLatin1(testing_support::kEndlessDevice)}) {
        dialogs.errors.clear();
        testing_support::FifoWatchdog watchdog(fifo);
        open(path);
        EXPECT_FALSE(watchdog.stop()) << "waited on " << path.toStdString();
        ASSERT_EQ(dialogs.errors.size(), 1) << path.toStdString();
        EXPECT_TRUE(dialogs.errors[0].startsWith(
            QStringLiteral("Не удалось открыть рисунок «%1»: ").arg(QFileInfo(path).fileName())))
            << dialogs.errors[0].toStdString();
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(shown(), before);
    }
}

// Ink and paper for every mask threshold the slots use: black, dark blue and
// yellow are ink, light grey (200, 200, 200) and white are not.
const QList<QRgb> kPalette{qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(20, 40, 150),
                           qRgb(200, 200, 200), qRgb(255, 255, 0)};
const QList<QList<int>> kIndices{{0, 1, 2, 3, 4, 0, 1, 2, 3},
                                 {1, 1, 0, 0, 4, 4, 3, 3, 2},
                                 {2, 3, 4, 0, 1, 2, 3, 4, 0},
                                 {0, 0, 0, 1, 1, 1, 4, 4, 4}};

QImage indexedPicture() {
    QImage image(int(kIndices[0].size()), int(kIndices.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, kPalette[kIndices[y][x]]);
    return image;
}

// Run-length-compressed pictures used to be refused ("сжатые рисунки BMP (RLE)
// не поддерживаются"); each slot now takes them as it takes the same picture
// uncompressed.
TEST_P(PictureSlots, RunLengthPictureIsTakenAsTheSamePictureUncompressed) {
    writeIn(QStringLiteral("plain.bmp"), writeBmp24(indexedPicture()));
    open(pathIn(QStringLiteral("plain.bmp")));
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    const QImage expected = picture().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), QSize(9, 4));
    for (const int bitCount : {8, 4}) {
        const QString path = pathIn(QStringLiteral("rle%1.bmp").arg(bitCount));
        ASSERT_TRUE(writeFile(
            path, testing_support::rleBmp(
                      bitCount, 9, 4, testing_support::literalRows(bitCount, kIndices), kPalette)));
        open(path);
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
        EXPECT_EQ(picture().convertToFormat(QImage::Format_RGB32), expected) << bitCount;
        EXPECT_EQ(shown(), picture());
    }
}

// A damaged compressed file is refused with a message naming it.
TEST_P(PictureSlots, DamagedRunLengthPictureIsRefusedAndTheSlotKeepsItsPicture) {
    QByteArray stream = testing_support::literalRows(8, kIndices);
    stream[1] = 10; // a literal run one pixel longer than the row
    const QString path = pathIn(QStringLiteral("damaged.bmp"));
    ASSERT_TRUE(writeFile(path, testing_support::rleBmp(8, 9, 4, stream, kPalette)));
    const QImage before = picture();
    open(path);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(
        dialogs.errors[0].startsWith(QStringLiteral("Не удалось открыть рисунок «damaged.bmp»: ")))
        << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("RLE")))
        << dialogs.errors[0].toStdString();
    EXPECT_EQ(picture(), before);
}

INSTANTIATE_TEST_SUITE_P(Slots, PictureSlots, ::testing::ValuesIn(kSlots),
                         [](const auto& info) { return std::string(info.param.name); });

class MaskSlots : public PictureSlots {};

// A mask used to be made from the whole picture read into memory, decoded at
// 32 bits and converted once more: a 4000 x 4000 24-bit BMP (48 MB) took about
// 120 MB. Read band by band into the mask (2 MB), it takes a few MB besides.
TEST_P(MaskSlots, LargePictureTakesMemoryForTheMaskOnly) {
#ifdef MORVI_SKIP_MEMORY_BOUND
    GTEST_SKIP() << MORVI_SKIP_MEMORY_BOUND;
#endif
    const QString path = pathIn(QStringLiteral("large.bmp"));
    ASSERT_TRUE(testing_support::writeLargeBmp(path, 4000, 4000));
    if (!testing_support::resetPeakResident()) GTEST_SKIP() << "no resettable peak";
    const double before = testing_support::residentMb();
    open(path);
    const double growth = testing_support::peakResidentMb() - before;
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    ASSERT_EQ(picture().size(), QSize(4000, 4000));
    EXPECT_EQ(picture().format(), QImage::Format_Mono);
    EXPECT_LT(growth, 32.0);
}

INSTANTIATE_TEST_SUITE_P(Slots, MaskSlots, ::testing::ValuesIn(kSlots, kSlots + 3),
                         [](const auto& info) { return std::string(info.param.name); });

// The sub-picture is stretched over at most 200 % of a final seal's side; a
// wider picture is kept at that width, its columns merged as the reduction
// into the seal merges them.
TEST_F(EditorFixture, SubPictureWiderThanItIsDrawnIsKeptAtTheWidthItIsDrawn) {
    const int drawn = 2 * kMaxFinalSide;
    QImage wide(drawn + 150, 12, QImage::Format_RGB32);
    for (int y = 0; y < wide.height(); ++y)
        for (int x = 0; x < wide.width(); ++x)
            wide.setPixel(x, y, qRgb((x * 3 + y) % 256, (x / 7) % 256, (x + y * 40) % 256));
    answerFile(writeIn(QStringLiteral("wide.bmp"), writeBmp24(wide)));
    control<QAbstractButton>("Button1")->click();
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
    QImage reduced(drawn, 12, QImage::Format_RGB32);
    raster::stretchBlt(reduced, {0, 0, drawn, 12}, wide, {0, 0, wide.width(), 12},
                       raster::Rop::SrcCopy);
    EXPECT_EQ(state->controls.subPicture, reduced);
    EXPECT_EQ(control<ImageView>("Image6")->image(), reduced);
}

} // namespace
} // namespace morvi
