#include "editor/demo_player.h"
#include "support/fake_demo_input.h"
#include "support/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

using namespace morvi;
using morvi::testing_support::FakeDemoInput;
using morvi::testing_support::writeFile;

namespace {

class DemoPlayerTest : public ::testing::Test {
  protected:
    void play(const QByteArray& content) {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("demo"));
        ASSERT_TRUE(writeFile(path, content));
        ASSERT_TRUE(player.start(path, &error)) << error.toStdString();
    }
    DemoStep tick() { return player.tick(&error); }

    QTemporaryDir dir;
    QString path;
    QString error;
    FakeDemoInput input;
    DemoPlayer player{input};
};

TEST_F(DemoPlayerTest, OneRecordPerTickAndTheFileClosesWithTheLast) {
    play(demoCursorRecord({300, 400}) + demoCodeRecord(DemoCode::Click));
    EXPECT_EQ(tick(), DemoStep::Going);
    EXPECT_EQ(input.log, QStringList({"cursor 300,400"}));
    EXPECT_EQ(tick(), DemoStep::Over);
    EXPECT_EQ(input.log, QStringList({"cursor 300,400", "click"}));
    EXPECT_FALSE(player.playing());
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(tick(), DemoStep::Over);
    EXPECT_EQ(input.log.size(), 2);
}

TEST_F(DemoPlayerTest, CharactersGoToTheirEditorsAndUnknownCodesAreSkipped) {
    play(demoCharacterRecord(DemoCode::UpperRingChar, 0xC0) + QByteArray(1, char(7)) +
         demoCharacterRecord(DemoCode::LowerRingChar, 0x0D) +
         demoCharacterRecord(DemoCode::CentreChar, 0x00));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tick(), DemoStep::Going);
    EXPECT_EQ(tick(), DemoStep::Over);
    EXPECT_EQ(input.log, QStringList({"char 1 C0", "char 2 0D", "char 3 00"}));
}

TEST_F(DemoPlayerTest, APauseHoldsTheCursorUntilItEnds) {
    play(demoCursorRecord({10, 20}) + demoCodeRecord(DemoCode::Pause) +
         demoCodeRecord(DemoCode::Click));
    tick();
    EXPECT_EQ(tick(), DemoStep::Paused);
    EXPECT_TRUE(player.paused());
    input.cursor = {99, 99}; // the user moves the mouse
    EXPECT_EQ(tick(), DemoStep::Going);
    EXPECT_EQ(input.cursor, QPoint(10, 20));
    EXPECT_EQ(tick(), DemoStep::Going);
    player.endPause();
    EXPECT_EQ(tick(), DemoStep::Over);
    EXPECT_EQ(input.log, QStringList({"cursor 10,20", "cursor 10,20", "cursor 10,20", "click"}));
}

TEST_F(DemoPlayerTest, EscReleasedEndsAfterTheNextRecordEvenInAPause) {
    play(demoCodeRecord(DemoCode::Pause) + demoCodeRecord(DemoCode::Click) +
         demoCodeRecord(DemoCode::Click) + demoCodeRecord(DemoCode::Click));
    tick();
    player.escapeReleased();
    EXPECT_EQ(tick(), DemoStep::Going); // still paused
    player.endPause();
    EXPECT_EQ(tick(), DemoStep::Over);
    // The paused tick held the cursor where the last position record (none) left it.
    EXPECT_EQ(input.log, QStringList({"cursor 0,0", "click"}));
}

TEST_F(DemoPlayerTest, PositionsOffTheScreenAreBroughtOntoIt) {
    play(demoCursorRecord({-50, 5000}) + demoCursorRecord({INT_MAX, INT_MIN}) +
         demoCodeRecord(DemoCode::Pause));
    tick();
    tick();
    EXPECT_EQ(tick(), DemoStep::Over);
    EXPECT_EQ(input.log, QStringList({"cursor 0,1023", "cursor 1279,0"}));
    EXPECT_EQ(player.cursor(), QPoint(1279, 0));
}

TEST_F(DemoPlayerTest, ARecordCutShortEndsThePlaybackWithOneError) {
    play(demoCodeRecord(DemoCode::Click) + demoCursorRecord({100, 200}).left(6));
    EXPECT_EQ(tick(), DemoStep::Going);
    EXPECT_EQ(tick(), DemoStep::Failed);
    EXPECT_EQ(error, QStringLiteral("Файл демонстрации «%1» обрывается посреди записи.").arg(path));
    EXPECT_FALSE(player.playing());
    error.clear();
    EXPECT_EQ(tick(), DemoStep::Over);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(input.log, QStringList({"click"}));
}

TEST_F(DemoPlayerTest, AnEmptyFileFailsAtTheFirstTick) {
    play({});
    EXPECT_EQ(tick(), DemoStep::Failed);
    EXPECT_EQ(error, QStringLiteral("Файл демонстрации «%1» пуст.").arg(path));
    EXPECT_TRUE(input.log.isEmpty());
}

TEST(DemoPlayerFiles, AMissingFileIsReported) {
    FakeDemoInput input;
    DemoPlayer player(input);
    QTemporaryDir dir;
    QString error;
    const QString path = dir.filePath(QStringLiteral("demo"));
    EXPECT_FALSE(player.start(path, &error));
    EXPECT_FALSE(player.playing());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось открыть файл «%1»").arg(path)))
        << error.toStdString();
}

} // namespace
