#include "platform/demo_file.h"

#include "support/byte_list.h"
#include "support/special_files.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

using namespace morvi;
using testing_support::byteList;

namespace {

// Reads every record of `file` and the reader's message at the point where it stopped.
struct ReadAll {
    std::vector<DemoRecord> records;
    QString error;
    bool endedAtFileEnd = false;
};

ReadAll readAll(const QByteArray& file) {
    QByteArray data = file;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    DemoFileReader reader(buffer, QStringLiteral("demo"));
    ReadAll result;
    while (true) {
        const auto record = reader.next();
        if (!record) {
            result.error = reader.error();
            break;
        }
        result.records.push_back(*record);
        if (reader.atEnd()) {
            result.endedAtFileEnd = true;
            break;
        }
    }
    return result;
}

TEST(DemoFileWriter, RecordsHaveTheFileLayout) {
    EXPECT_EQ(demoCursorRecord({100, 200}), byteList({0, 0x64, 0, 0, 0, 0xC8, 0, 0, 0}));
    EXPECT_EQ(demoCursorRecord({-1, INT_MIN}),
              byteList({0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80}));
    EXPECT_EQ(demoCharacterRecord(DemoCode::UpperRingChar, 0xC0), byteList({1, 0xC0}));
    EXPECT_EQ(demoCharacterRecord(DemoCode::LowerRingChar, 0x0D), byteList({2, 0x0D}));
    EXPECT_EQ(demoCharacterRecord(DemoCode::CentreChar, 0xFF), byteList({3, 0xFF}));
    EXPECT_EQ(demoCodeRecord(DemoCode::Click), byteList({4}));
    EXPECT_EQ(demoCodeRecord(DemoCode::Pause), byteList({5}));
}

TEST(DemoFileReader, ReadsBackWhatWasWrittenAndStopsAtTheEnd) {
    const std::vector<DemoRecord> written = {
        {0, {100, 200}, 0}, {0, {-5, 70000}, 0}, {4, {}, 0}, {3, {}, 0xC0},
        {1, {}, 0x0D},      {2, {}, 0xFF},       {5, {}, 0}, {0, {INT_MAX, INT_MIN}, 0},
    };
    QByteArray file;
    for (const DemoRecord& r : written) file += encodeDemoRecord(r);
    const ReadAll read = readAll(file);
    EXPECT_EQ(read.records, written);
    EXPECT_TRUE(read.endedAtFileEnd);
    EXPECT_TRUE(read.error.isEmpty());
}

TEST(DemoFileReader, UnknownCodesAreRecordsOfOneByte) {
    const ReadAll read = readAll(byteList({7, 0xFF, 4, 6}));
    ASSERT_EQ(read.records.size(), 4u);
    EXPECT_EQ(read.records[0].code, 7);
    EXPECT_EQ(read.records[1].code, 0xFF);
    EXPECT_EQ(read.records[2].code, 4);
    EXPECT_EQ(read.records[3].code, 6);
    EXPECT_TRUE(read.endedAtFileEnd);
}

TEST(DemoFileReader, AFileCutShortEndsWithOneMessage) {
    const QByteArray whole = demoCodeRecord(DemoCode::Click) + demoCursorRecord({100, 200});
    // Every cut inside the cursor record keeps the click and then says what is wrong.
    for (int cut = 2; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const ReadAll read = readAll(whole.left(cut));
        ASSERT_EQ(read.records.size(), 1u);
        EXPECT_EQ(read.records[0].code, 4);
        EXPECT_FALSE(read.endedAtFileEnd);
        EXPECT_EQ(read.error,
                  QStringLiteral("Файл демонстрации «demo» обрывается посреди записи."));
    }
    const ReadAll character = readAll(byteList({3}));
    EXPECT_TRUE(character.records.empty());
    EXPECT_EQ(character.error,
              QStringLiteral("Файл демонстрации «demo» обрывается посреди записи."));
}

TEST(DemoFileReader, AnEmptyFileSaysSo) {
    const ReadAll read = readAll({});
    EXPECT_TRUE(read.records.empty());
    EXPECT_EQ(read.error, QStringLiteral("Файл демонстрации «demo» пуст."));
}

TEST(DemoFileReader, AFailedReadNamesTheFile) {
    QBuffer closed; // never opened: every read fails
    DemoFileReader reader(closed, QStringLiteral("demo"));
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.error().startsWith(QStringLiteral("Не удалось прочитать файл «demo»")))
        << reader.error().toStdString();
}

TEST(DemoFileDecode, EveryPrefixShorterThanTheRecordIsRefused) {
    for (const QByteArray& record :
         {demoCursorRecord({1, 2}), demoCharacterRecord(DemoCode::CentreChar, 0xC1)}) {
        for (int n = 0; n < record.size(); ++n)
            EXPECT_FALSE(decodeDemoRecord(QByteArrayView(record).first(n))) << n;
        int size = 0;
        EXPECT_TRUE(decodeDemoRecord(record + "tail", &size));
        EXPECT_EQ(size, record.size());
    }
}

struct ScreenCase {
    QPoint position;
    QPoint kept;
};

class KeepOnScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(KeepOnScreen, BringsPositionsOntoTheDesktop) {
    const QRect desktop(0, 0, 1280, 1024);
    EXPECT_EQ(keepOnScreen(GetParam().position, desktop), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Positions, KeepOnScreen,
                         ::testing::Values(ScreenCase{{100, 200}, {100, 200}},
                                           ScreenCase{{0, 0}, {0, 0}},
                                           ScreenCase{{1279, 1023}, {1279, 1023}},
                                           ScreenCase{{1280, 1024}, {1279, 1023}},
                                           ScreenCase{{-1, 500}, {0, 500}},
                                           ScreenCase{{INT_MIN, INT_MAX}, {0, 1023}},
                                           ScreenCase{{INT_MAX, INT_MIN}, {1279, 0}}));

TEST(KeepOnScreenDesktop, FollowsADesktopThatDoesNotStartAtZeroAndIgnoresNone) {
    // Two screens, the second to the left of the primary one.
    EXPECT_EQ(keepOnScreen({-3000, 10}, QRect(-1920, 0, 3200, 1080)), QPoint(-1920, 10));
    EXPECT_EQ(keepOnScreen({-3000, 10}, QRect()), QPoint(-3000, 10));
}

} // namespace

namespace {

TEST(DemoFileOpen, ARegularFileOpensForReading) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demo"));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(demoCodeRecord(DemoCode::Click));
    written.close();
    QFile file;
    QString error;
    ASSERT_TRUE(openDemoFile(file, path, &error)) << error.toStdString();
    DemoFileReader reader(file, path);
    EXPECT_EQ(reader.next(), (DemoRecord{uint8_t(DemoCode::Click), {}, 0}));
}

// "demo" as a named pipe nobody writes to used to hold the program for ever,
// and an endless device would be replayed for ever.
TEST(DemoFileOpen, PipeDeviceOrMissingFileIsRefusedAtOnceNamingIt) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("demo"));
    ASSERT_TRUE(testing_support::makeFifo(fifo));
    const struct {
        QString path;
        const char* reasonPart;
    } cases[] = {
        {fifo, "не обычный файл"},
        {QString::fromLatin1(testing_support::kEndlessDevice), "не обычный файл"},
        {dir.filePath(QStringLiteral("нет")), "не найден"},
    };
    for (const auto& c : cases) {
        testing_support::FifoWatchdog watchdog(fifo);
        QFile file;
        QString error;
        EXPECT_FALSE(openDemoFile(file, c.path, &error));
        EXPECT_FALSE(watchdog.stop()) << "waited on " << c.path.toStdString();
        EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось открыть файл «%1»: ").arg(c.path)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reasonPart))) << error.toStdString();
    }
}

} // namespace
