#include "editor/demo_recorder.h"
#include "support/byte_list.h"
#include "support/fake_demo_input.h"
#include "support/files.h"
#include "support/qstring_printer.h"
#include "support/special_files.h"
#include "support/unprivileged_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace morvi;
using morvi::testing_support::byteList;
using morvi::testing_support::FakeDemoInput;

namespace {

class DemoRecorderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("demo"));
        QString error;
        ASSERT_TRUE(recorder.start(path, &error)) << error.toStdString();
    }
    QByteArray file() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    DemoStep tick() { return recorder.tick(&error); }

    QTemporaryDir dir;
    QString path;
    QString error;
    FakeDemoInput input;
    DemoRecorder recorder{input};
};

TEST_F(DemoRecorderTest, AMovedCursorIsWrittenAtOnceAndAStillOneNotAtAll) {
    input.cursor = {100, 200};
    EXPECT_EQ(tick(), DemoStep::Going);
    // Written without waiting for the file to close.
    EXPECT_EQ(file(), byteList({0, 0x64, 0, 0, 0, 0xC8, 0, 0, 0}));
    EXPECT_EQ(tick(), DemoStep::Going);
    input.cursor = {100, 201};
    tick();
    EXPECT_EQ(file().size(), 18);
    EXPECT_EQ(file().right(9), byteList({0, 0x64, 0, 0, 0, 0xC9, 0, 0, 0}));
}

TEST_F(DemoRecorderTest, ACursorAtTheOriginIsNotRecordedAtTheFirstTick) {
    tick();
    EXPECT_TRUE(file().isEmpty());
}

TEST_F(DemoRecorderTest, EscHeldAcrossThreeTicksClicksAndRecordsThreeTimes) {
    input.cursor = {5, 6};
    input.heldKeys = {kScanEsc, kScanEsc, kScanEsc, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tick(), DemoStep::Going);
    EXPECT_EQ(input.log, QStringList({"click", "click", "click"}));
    EXPECT_EQ(file(), byteList({0, 5, 0, 0, 0, 6, 0, 0, 0, 4, 4, 4}));
}

TEST_F(DemoRecorderTest, TypedLettersThenF1AndF2EndTheFile) {
    recorder.typed(DemoEditor::Centre, QStringLiteral("А"), &error);
    recorder.typed(DemoEditor::Centre, QStringLiteral("Б"), &error);
    input.heldKeys = {kScanF1, kScanF2};
    EXPECT_EQ(tick(), DemoStep::Going);
    EXPECT_EQ(tick(), DemoStep::Over);
    EXPECT_FALSE(recorder.recording());
    EXPECT_TRUE(input.log.isEmpty()); // F1 pauses nothing while recording

    // Nothing more is recorded, typed characters included.
    input.cursor = {50, 50};
    EXPECT_EQ(tick(), DemoStep::Over);
    EXPECT_EQ(recorder.typed(DemoEditor::UpperRing, QStringLiteral("x"), &error), DemoStep::Over);
    EXPECT_EQ(file(), byteList({3, 0xC0, 3, 0xC1, 5}));
}

TEST_F(DemoRecorderTest, ControlCharactersBelowTenAreNotRecordedButEnterIs) {
    recorder.typed(DemoEditor::Centre, QStringLiteral("\b"), &error);
    recorder.typed(DemoEditor::Centre, QStringLiteral("\t"), &error);
    recorder.typed(DemoEditor::Centre, QStringLiteral("\r"), &error);
    recorder.typed(DemoEditor::UpperRing, QStringLiteral("ё"), &error);
    recorder.typed(DemoEditor::LowerRing, QStringLiteral("\n"), &error);
    // A character outside the code page is typed as "?"; an empty text (a
    // modifier key) records nothing.
    recorder.typed(DemoEditor::LowerRing, QStringLiteral("€ω"), &error);
    recorder.typed(DemoEditor::LowerRing, QString(), &error);
    EXPECT_EQ(file(), byteList({3, 0x0D, 1, 0xB8, 2, 0x0A, 2, 0x88, 2, 0x3F}));
}

TEST(DemoRecorderFiles, AFileThatCannotBeCreatedIsReported) {
    FakeDemoInput input;
    DemoRecorder recorder(input);
    QString error;
    EXPECT_FALSE(recorder.start(QStringLiteral("/nonexistent-folder/demo"), &error));
    EXPECT_FALSE(recorder.recording());
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("Не удалось создать файл «/nonexistent-folder/demo»")))
        << error.toStdString();
}

// The recording's file cannot be made: the message names it and the real
// reason, and a named pipe that nobody reads does not hold the program.
TEST(DemoRecorderFiles, AFileThatCannotBeMadeIsRefusedAtOnceWithItsReason) {
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755); // nobody passes through
    const QString pipe = dir.filePath(QStringLiteral("канал"));
    ASSERT_TRUE(testing_support::makeFifo(pipe));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("папка")));
    const QString theirs = dir.filePath(QStringLiteral("чужой"));
    ASSERT_TRUE(testing_support::writeFile(theirs, "their file"));
    ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0444), 0);
    const struct {
        QString path;
        bool unprivileged;
        const char* reason;
    } cases[] = {
        {QStringLiteral("/nonexistent-folder/demo"), false, "нет такого файла или папки"},
        {dir.filePath(QStringLiteral("папка")), false, "это папка, а не файл"},
        {pipe, false, "это не обычный файл, а именованный канал"},
        {theirs, true, "отказано в доступе"},
        {dir.filePath(QStringLiteral("новый")), true, "отказано в доступе"}, // the folder is root's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        if (c.unprivileged && geteuid() != 0) continue; // the folder and file are the user's own
        testing_support::FifoWatchdog watchdog(pipe);
        FakeDemoInput input;
        DemoRecorder recorder(input);
        QString error;
        bool started = true;
        {
            std::optional<testing_support::UnprivilegedFiles> unprivileged;
            if (c.unprivileged) unprivileged.emplace();
            started = recorder.start(c.path, &error);
        }
        EXPECT_FALSE(watchdog.stop()) << "waited on the pipe";
        EXPECT_FALSE(started);
        EXPECT_FALSE(recorder.recording());
        EXPECT_EQ(error, QStringLiteral("Не удалось создать файл «%1»: %2.")
                             .arg(c.path, QString::fromUtf8(c.reason)));
    }
    EXPECT_EQ(testing_support::readAll(theirs), "their file");
}

TEST(DemoRecorderFiles, AFailedWriteEndsTheRecording) {
    if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full";
    FakeDemoInput input;
    DemoRecorder recorder(input);
    QString error;
    ASSERT_TRUE(recorder.start(QStringLiteral("/dev/full"), &error));
    input.cursor = {1, 1};
    EXPECT_EQ(recorder.tick(&error), DemoStep::Failed);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось записать файл «/dev/full»")))
        << error.toStdString();
    EXPECT_EQ(error,
              QStringLiteral(
                  "Не удалось записать файл «/dev/full»: на диске не осталось свободного места."));
    EXPECT_FALSE(recorder.recording());
    error.clear();
    input.cursor = {2, 2};
    EXPECT_EQ(recorder.tick(&error), DemoStep::Over);
    EXPECT_TRUE(error.isEmpty());
}

} // namespace
