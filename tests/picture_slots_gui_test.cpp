// Every picture slot of the window, opened through its own button: the five
// centre slots ("Центр"), the underline pattern of the shown ring ("Параметры
// строк"), the frame pattern and the sub-picture ("Форма").
#include "editor/image_view.h"
#include "support/editor_fixture.h"
#include "support/special_files.h"

#include <QAbstractButton>
#include <QFileInfo>

namespace morvi {
namespace {

using testing_support::EditorFixture;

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

INSTANTIATE_TEST_SUITE_P(Slots, PictureSlots, ::testing::ValuesIn(kSlots),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvi
