// The finishing commands as the page calls them: "Создать" with its undo
// stack, the guard "Создайте печать!", snapshots and "Undo", and the sound
// handling of snapshots that cannot be written or read.
#include "model/temp_files.h"
#include "output/finishing_commands.h"
#include "platform/raster.h"

#include "support/gui_test_environment.h"
#include "support/recording_dialogs.h"
#include "support/recording_host.h"
#include "support/seal_images.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <memory>

using namespace morvi;
using testing_support::at;
using testing_support::RecordingDialogs;
using testing_support::RecordingHost;

namespace {

// Each test gets its own folder, design state, recorders and commands object. The commands work on
// state directly, so a test may change state.controls or state.shapeKind between calls and the
// next command sees it. dialogs and host collect what was reported until a test clears them.
class FinishingCommandsTest : public ::testing::Test {
  protected:
    FinishingCommandsTest() { remake(folder.path() + '/'); }

    // Replaces only the commands object: the design, the generator and the recorded dialogs and
    // statuses carry over, while the bitmap and the undo count start anew. A test that calls this
    // has to create a seal again before an effect will run, and passes the folder with its closing
    // slash.
    void remake(const QString& undoFolder) {
        commands = std::make_unique<FinishingCommands>(state, dialogs, random, undoFolder, &host);
    }

    // Numbers start at 1 and match undoCount() right after the snapshot was taken: with a count of
    // 3, files 1 to 3 exist and the next undo reads file 3.
    QString snapshot(int n) const { return folder.path() + '/' + undoFileName(n); }

    // A small rendered seal, so that each command has ink to work on.
    void create() {
        // A fatal assertion in a helper leaves only the helper, so the calling test goes on even
        // when no seal was made.
        ASSERT_TRUE(commands->create(250));
        ASSERT_TRUE(commands->sealCreated());
    }

    // Declared first so that it is destroyed last: members go in reverse order, so the folder and
    // the objects handed to commands outlive it.
    QTemporaryDir folder;
    SealState state;
    RecordingDialogs dialogs;
    RecordingHost host;
    RandomGenerator random{42};
    std::unique_ptr<FinishingCommands> commands;
};

TEST_F(FinishingCommandsTest, CreateRendersTheSealAtTheChosenSide) {
    EXPECT_FALSE(commands->sealCreated());
    EXPECT_EQ(commands->bitmap().size(), QSize(1000, 1000));
    ASSERT_TRUE(commands->create(300));
    const QImage& bitmap = commands->bitmap();
    EXPECT_EQ(bitmap.size(), QSize(300, 300));
    EXPECT_EQ(bitmap.format(), raster::kFinalBitmapFormat);
    // The default circle of 19 mm in a 40 mm field: its outer edge 142.5 px out.
    const QRect ink = testing_support::inkBox(bitmap);
    // 300 px over 40 mm is 7.5 px per mm; the centre at 150 less 142.5 leaves 7.5, so the first
    // inked row and column are about 8.
    EXPECT_NEAR(ink.top(), 8, 1);
    EXPECT_NEAR(ink.left(), 8, 1);
    EXPECT_EQ(at(bitmap, 0, 0), kWhite);
    EXPECT_EQ(host.statuses.back(), QString()) << "the rendering clears the status bar";
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(FinishingCommandsTest, ThreeEffectsAndThreeUndosRestoreEachStepByteForByte) {
    create();
    // Holds the seal, the rotated seal and its negative. The mirrored result is left out because
    // no undo leads back to it. Comparing whole images below also demands that a bitmap survive
    // the trip through its 16-bit file unchanged.
    std::vector<QImage> steps{commands->bitmap()};
    ASSERT_TRUE(commands->rotate(20, true));
    steps.push_back(commands->bitmap());
    ASSERT_TRUE(commands->negative());
    steps.push_back(commands->bitmap());
    ASSERT_TRUE(commands->mirror());
    EXPECT_EQ(commands->undoCount(), 3);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(QFile::exists(snapshot(n))) << n;

    // With k = 2 the count falls from 3 to 2, steps[2] (the negative) returns and file 3 goes; k =
    // 0 ends at the freshly rendered seal.
    for (int k = 2; k >= 0; --k) {
        ASSERT_TRUE(commands->undo());
        EXPECT_EQ(commands->bitmap(), steps[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(commands->undoCount(), k);
        EXPECT_FALSE(QFile::exists(snapshot(k + 1))) << "the snapshot used is erased";
    }
    EXPECT_FALSE(commands->undo()) << "nothing left to undo";
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// Each snapshot is a 16-bit bit-field bitmap file, masks 0xF800, 0x07E0, 0x001F.
TEST_F(FinishingCommandsTest, SnapshotIsASixteenBitBitFieldBitmapFile) {
    create();
    commands->mirror();
    QFile file(snapshot(1));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    // 14 bytes of file header, 40 of info header and three 4-byte masks make 66, so the read at
    // offset 62 stays inside the data.
    ASSERT_GE(bytes.size(), 66);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(u32(18), 250u);
    EXPECT_EQ(u32(22), 250u);
    EXPECT_EQ(u16(28), 16) << "bits per pixel";
    EXPECT_EQ(u32(30), 3u) << "bit fields";
    EXPECT_EQ(u32(54), 0xF800u);
    EXPECT_EQ(u32(58), 0x07E0u);
    EXPECT_EQ(u32(62), 0x001Fu);
}

TEST_F(FinishingCommandsTest, CreateEmptiesTheStackAndErasesTheFiles) {
    create();
    commands->negative();
    commands->mirror();
    ASSERT_EQ(commands->undoCount(), 2);
    ASSERT_TRUE(commands->create(250));
    EXPECT_EQ(commands->undoCount(), 0);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(FinishingCommandsTest, CreateWithoutAnOutlineStillEmptiesTheStackAndKeepsTheSeal) {
    create();
    commands->negative();
    const QImage seal = commands->bitmap();
    state.shapeKind = kShapeRectangle;
    state.shapeReady = false;
    // The stack is emptied even though the call is refused for want of an outline. Only the
    // rendering is skipped, so the bitmap stays the 250 px negative and does not become 400 px
    // wide.
    EXPECT_FALSE(commands->create(400));
    EXPECT_EQ(dialogs.messages, QStringList{"Установите форму!"});
    EXPECT_EQ(commands->undoCount(), 0);
    EXPECT_FALSE(QFile::exists(snapshot(1)));
    EXPECT_EQ(commands->bitmap(), seal);
    EXPECT_TRUE(commands->sealCreated());
    EXPECT_TRUE(commands->mirror()) << "the old seal is still usable";
}

TEST_F(FinishingCommandsTest, EveryCommandRefusesBeforeASealExists) {
    // The angle must not be 0 here: rotate() returns before the guard for 0 and would show no
    // message.
    const std::vector<std::pair<const char*, std::function<bool(FinishingCommands&)>>>
        commandsToTry{
            {"rotate", [](FinishingCommands& c) { return c.rotate(15, false); }},
            {"negative", [](FinishingCommands& c) { return c.negative(); }},
            {"mirror", [](FinishingCommands& c) { return c.mirror(); }},
            {"direction", [](FinishingCommands& c) { return c.correction(0, 0, true); }},
            {"auto", [](FinishingCommands& c) { return c.autoCorrection(); }},
            {"fill", [](FinishingCommands& c) { return c.fill(5, 5); }},
            {"path",
             [](FinishingCommands& c) {
                 const QPoint p(3, 3);
                 return c.pathCorrection({&p, 1});
             }},
        };
    const QImage before = commands->bitmap();
    for (const auto& [what, run] : commandsToTry) {
        dialogs.messages.clear();
        EXPECT_FALSE(run(*commands)) << what;
        EXPECT_EQ(dialogs.messages, QStringList{"Создайте печать!"}) << what;
        EXPECT_EQ(commands->undoCount(), 0) << what;
        EXPECT_EQ(commands->bitmap(), before) << what;
    }
    EXPECT_EQ(random.seed(), 42u) << "a refused command draws nothing";
}

// The guard says what true means: no final seal yet, so refuse.
TEST_F(FinishingCommandsTest, NoFinalSealIsTrueUntilASealIsRenderedAndSaysSo) {
    // The query itself shows the message when it answers true, so calling it is not free of
    // effects; with a seal it stays silent.
    EXPECT_TRUE(commands->noFinalSeal());
    EXPECT_EQ(dialogs.messages, QStringList{"Создайте печать!"});
    create();
    dialogs.messages.clear();
    EXPECT_FALSE(commands->noFinalSeal());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Every command that changes the bitmap runs through one wrapper: one
// snapshot per command, the status bar cleared after it or left with its last
// progress text; a snapshot that cannot be written stops each of them alike.
TEST_F(FinishingCommandsTest, EveryEffectTakesOneSnapshotOrChangesNothing) {
    state.controls.correctionLines = 20;
    const QPoint pathPoint(30, 40);
    // What the status bar shows after the command: cleared, the last progress
    // text, or nothing ever shown (the fill reports no progress).
    enum class Status { Cleared, LastText, None };
    struct Case {
        const char* what;
        std::function<bool(FinishingCommands&)> run;
        Status after;
    };
    const std::vector<Case> cases{
        {"rotate", [](FinishingCommands& c) { return c.rotate(15, true); }, Status::Cleared},
        {"negative", [](FinishingCommands& c) { return c.negative(); }, Status::Cleared},
        {"mirror", [](FinishingCommands& c) { return c.mirror(); }, Status::Cleared},
        {"direction", [](FinishingCommands& c) { return c.correction(0, 0, true); },
         Status::Cleared},
        {"auto", [](FinishingCommands& c) { return c.autoCorrection(); }, Status::Cleared},
        {"fill", [](FinishingCommands& c) { return c.fill(0, 0); }, Status::None},
        {"path",
         [&](FinishingCommands& c) {
             return c.pathCorrection({&pathPoint, 1});
         },
         Status::LastText},
    };
    for (const Case& c : cases) {
        remake(folder.path() + '/');
        create();
        // create() leaves its own cleared status behind; without this line the fill, which reports
        // nothing, would be taken for Cleared instead of None.
        host.statuses.clear();
        ASSERT_TRUE(c.run(*commands)) << c.what;
        EXPECT_EQ(commands->undoCount(), 1) << c.what;
        const Status shown = host.statuses.empty()            ? Status::None
                             : host.statuses.back().isEmpty() ? Status::Cleared
                                                              : Status::LastText;
        EXPECT_EQ(shown, c.after) << c.what;

        // The folder "gone" is never made, so opening a snapshot file in it fails. create() still
        // succeeds there, since rendering a seal takes no snapshot.
        remake(folder.path() + "/gone/");
        create();
        const QImage seal = commands->bitmap();
        dialogs.errors.clear();
        host.statuses.clear();
        EXPECT_FALSE(c.run(*commands)) << c.what;
        EXPECT_EQ(dialogs.errors.size(), 1) << c.what;
        EXPECT_EQ(commands->undoCount(), 0) << c.what;
        EXPECT_EQ(commands->bitmap(), seal) << c.what;
        EXPECT_TRUE(host.statuses.empty()) << c.what << ": the effect did not run";
    }
}

TEST_F(FinishingCommandsTest, RotationByZeroDoesNothingAtAll) {
    // No message although no seal exists yet: the angle is checked before the guard.
    EXPECT_FALSE(commands->rotate(0, true));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    create();
    EXPECT_FALSE(commands->rotate(0, false));
    EXPECT_EQ(commands->undoCount(), 0);
}

// The sound handling: a snapshot that cannot be written is reported, not
// counted, and the effect does not run.
TEST_F(FinishingCommandsTest, ASnapshotThatCannotBeWrittenLeavesCountAndBitmap) {
    create();
    remake(folder.path() + "/gone/");
    ASSERT_TRUE(commands->create(250));
    const QImage seal = commands->bitmap();
    EXPECT_FALSE(commands->negative());
    EXPECT_EQ(dialogs.errors.size(), 1);
    // value(0) gives an empty string when no error was recorded, so a failure above does not turn
    // into an out-of-range access. The file named is number 1, the one attempted, though the count
    // stays 0.
    EXPECT_TRUE(dialogs.errors.value(0).contains("morviundo1.bmp"))
        << dialogs.errors.value(0).toStdString();
    EXPECT_EQ(commands->undoCount(), 0);
    EXPECT_EQ(commands->bitmap(), seal);
}

TEST_F(FinishingCommandsTest, ASnapshotThatCannotBeReadChangesNothing) {
    create();
    commands->negative();
    const QImage negative = commands->bitmap();
    QFile file(snapshot(1));
    // Opening for writing only truncates the snapshot, and the text that replaces it has the right
    // first two letters but is far too short for a header.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM not a bitmap");
    file.close();
    // The failed undo leaves count, bitmap and file as they were: the count drops only when the
    // snapshot could be read.
    EXPECT_FALSE(commands->undo());
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(commands->undoCount(), 1);
    EXPECT_EQ(commands->bitmap(), negative);
    EXPECT_TRUE(QFile::exists(snapshot(1)));
}

TEST_F(FinishingCommandsTest, ASnapshotFileAlreadyGoneCountsAsErased) {
    create();
    commands->negative();
    commands->negative();
    // Removes the newest file, so clearing the stack has to pass over the gap and still erase file
    // 1.
    QFile::remove(snapshot(2));
    EXPECT_TRUE(commands->create(250));
    EXPECT_EQ(commands->undoCount(), 0);
    EXPECT_FALSE(QFile::exists(snapshot(1)));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(FinishingCommandsTest, AutoCorrectionTakesOneSnapshotForItsTwoPasses) {
    create();
    state.controls.correctionLines = 50;
    // One snapshot for both passes means that one undo takes back both together. The exact counts
    // of the 100% texts below show that each pass ran once.
    ASSERT_TRUE(commands->autoCorrection());
    EXPECT_EQ(commands->undoCount(), 1);
    // Both passes report, each ending with a cleared status bar.
    const auto shown = [&](const char* text) {
        return std::count(host.statuses.begin(), host.statuses.end(), QString::fromUtf8(text));
    };
    EXPECT_EQ(shown("Размытие: 100%"), 1);
    EXPECT_EQ(shown("Неточность: 100%"), 1);
    EXPECT_EQ(host.statuses.back(), QString());
}

TEST_F(FinishingCommandsTest, PathCorrectionWithoutPointsTakesNoSnapshot) {
    create();
    const QImage seal = commands->bitmap();
    EXPECT_FALSE(commands->pathCorrection({}));
    EXPECT_EQ(commands->undoCount(), 0);
    EXPECT_EQ(commands->bitmap(), seal);

    state.controls.correctionLines = 10;
    // Selects the other kind of line, reported as "Неточность". Unlike autoCorrection(), the path
    // command leaves its last text standing.
    state.correctionBlur = false;
    const std::vector<QPoint> path{{10, 10}, {20, 20}};
    EXPECT_TRUE(commands->pathCorrection(path));
    EXPECT_EQ(commands->undoCount(), 1);
    EXPECT_EQ(host.statuses.back(), QStringLiteral("Неточность: 100%")) << "the last text stays";
}

// A smear that drags ink of another colour makes it the seal's ink colour,
// so a following fill paints in it.
TEST_F(FinishingCommandsTest, SmearedColourBecomesTheInkOfTheNextFill) {
    // Goes straight to setBitmap(), which makes it count as a seal without create(): a red square
    // covering 20 to 39 both ways on white.
    QImage bitmap = testing_support::white(60, 60, raster::kFinalBitmapFormat);
    const TColor red = makeTColor(255, 0, 0);
    for (int y = 20; y < 40; ++y)
        for (int x = 20; x < 40; ++x) raster::setPixel(bitmap, x, y, red);
    commands->setBitmap(bitmap);
    state.controls.correctionLines = 200;
    // Aims the lines at the lower right corner. Red picked up on the way is stored in
    // state.inkColour, which fill() then reads. The corner (0, 0) lies outside the square, so it
    // shows the colour the fill used.
    ASSERT_TRUE(commands->correction(59, 59, true));
    EXPECT_EQ(state.inkColour, red);
    ASSERT_TRUE(commands->fill(0, 0));
    EXPECT_EQ(at(commands->bitmap(), 0, 0), red);
    EXPECT_EQ(commands->undoCount(), 2);
}

} // namespace
