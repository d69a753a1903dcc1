// The messages a user reads when a design, a seal picture or a demonstration
// file cannot be written or read: each names the file and the real reason, in
// Russian, whatever the locale. One table of the failures a desktop meets,
// for every writer and reader of the user's files.
#include "model/param_bridge.h"
#include "model/param_file_io.h"
#include "output/picture_export.h"
#include "platform/demo_file.h"
#include "platform/picture_loader.h"
#include "support/disk_limits.h"
#include "support/files.h"
#include "support/program_writers.h"
#include "support/qstring_printer.h"
#include "support/special_files.h"
#include "support/unprivileged_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace morvi {
namespace {

using testing_support::FifoWatchdog;
using testing_support::FileSizeLimit;
using testing_support::setMode;
using testing_support::SmallDisk;
using testing_support::UnprivilegedFiles;
using testing_support::writeFile;

// Where an operation is sent: its path, and how the user stands there.
struct Place {
    Place() {
        // Root's folder in CI; the user nobody passes through it like anyone.
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    }
    QString in(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    std::optional<SmallDisk> disk;
    QString path;
    bool unprivileged = false; // run as a user who does not own the files
    rlim_t sizeLimit = 0;      // the file-size limit while it runs; 0 for none
};

// A file of someone else's that the user may not write (or read) in a folder
// where the user may create files.
bool protectedFile(Place& place, mode_t mode) {
    place.path = place.in("theirs.m80");
    place.unprivileged = true;
    return setMode(place.dir.path(), 0777) == 0 && writeFile(place.path, "their file") &&
           setMode(place.path, mode) == 0;
}

struct Condition {
    const char* name;
    // Makes the condition; false where it cannot be made here (skipped).
    std::function<bool(Place&)> make;
    const char* writeReason; // nullptr: writing there is no failure
    const char* readReason;  // nullptr: reading there is no failure of its own
};

// Something that is not a regular file under the name `fileName`, made by
// `make`: reading and writing name the same reason.
Condition notARegularFile(const char* name, const char* fileName, bool (*make)(const QString&),
                          const char* reason) {
    return {.name = name,
            .make =
                [=](Place& p) {
                    p.path = p.in(fileName);
                    return make(p.path);
                },
            .writeReason = reason,
            .readReason = reason};
}

const std::vector<Condition>& conditions() {
    static const std::vector<Condition> table = {
        {.name = "missing file",
         .make =
             [](Place& p) {
                 p.path = p.in("нет такого.m80");
                 return true;
             },
         .writeReason = nullptr,
         .readReason = "файл не найден"},
        {.name = "missing folder",
         .make =
             [](Place& p) {
                 p.path = p.in("нет папки/печать.m80");
                 return true;
             },
         .writeReason = "нет такого файла или папки",
         .readReason = "файл не найден"},
        notARegularFile(
            "folder", "папка.m80", [](const QString& path) { return QDir().mkdir(path); },
            "это папка, а не файл"),
        notARegularFile("named pipe", "канал.m80", testing_support::makeFifo,
                        "это не обычный файл, а именованный канал"),
        notARegularFile("socket", "сокет.m80", testing_support::makeSocketFile,
                        "это не обычный файл, а сокет"),
        notARegularFile(
            "device", "устройство.m80",
            [](const QString& path) { return QFile::link(QStringLiteral("/dev/null"), path); },
            "это не обычный файл, а устройство"),
        {.name = "read-only file",
         .make = [](Place& p) { return protectedFile(p, 0444); },
         .writeReason = "отказано в доступе",
         .readReason = nullptr},
        {.name = "unreadable file",
         .make = [](Place& p) { return protectedFile(p, 0); },
         .writeReason = "отказано в доступе",
         .readReason = "файл не читается (отказано в доступе)"},
        {.name = "read-only folder",
         .make =
             [](Place& p) {
                 p.path = p.in("новая.m80");
                 p.unprivileged = true;
                 return setMode(p.dir.path(), 0555) == 0;
             },
         .writeReason = "отказано в доступе",
         .readReason = nullptr},
        {.name = "full disk",
         .make =
             [](Place& p) {
                 p.disk.emplace(64 * 1024);
                 p.path = p.disk->filePath(QStringLiteral("печать.m80"));
                 return p.disk->mounted() && p.disk->fill();
             },
         .writeReason = "на диске не осталось свободного места",
         .readReason = nullptr},
        {.name = "file-size limit",
         .make =
             [](Place& p) {
                 p.path = p.in("печать.m80");
                 p.sizeLimit = 8;
                 return true;
             },
         .writeReason = "файл слишком велик",
         .readReason = nullptr},
    };
    return table;
}

QString writeMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось записать файл «%1»: %2.").arg(path, reason);
}
QString openMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось открыть файл «%1»: %2.").arg(path, reason);
}
QString pictureMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось открыть рисунок «%1»: %2")
        .arg(QFileInfo(path).fileName(), reason);
}

struct Operation {
    const char* name;
    std::function<bool(const QString& path, QString* error)> run;
    std::function<QString(const QString& path, const QString& reason)> message;
};

// The program's writers, each failure named as a write.
std::vector<Operation> writers() {
    std::vector<Operation> operations;
    for (const testing_support::ProgramWriter& writer : testing_support::programWriters())
        operations.push_back({writer.name, writer.write, writeMessage});
    return operations;
}

const Operation kReaders[] = {
    {"design open",
     [](const QString& path, QString* error) { return loadParameterFile(path, error).has_value(); },
     openMessage},
    {"picture open",
     [](const QString& path, QString* error) { return !loadPicture(path, error).isNull(); },
     pictureMessage},
    {"demonstration open",
     [](const QString& path, QString* error) {
         QFile file;
         return openDemoFile(file, path, error);
     },
     openMessage},
};

// Runs the operation where the condition puts it; the message, empty when it
// succeeded. Nothing when the condition cannot be made here.
std::optional<QString> runAt(const Condition& condition, const Operation& operation,
                             QString* path) {
    Place place;
    if (!condition.make(place)) return std::nullopt;
    *path = place.path;
    FifoWatchdog watchdog(place.path); // a reader that waits on the pipe is let go
    QString error;
    bool done = false;
    {
        std::optional<UnprivilegedFiles> unprivileged;
        if (place.unprivileged) unprivileged.emplace();
        std::optional<FileSizeLimit> limit;
        if (place.sizeLimit > 0) limit.emplace(place.sizeLimit);
        done = operation.run(place.path, &error);
    }
    EXPECT_FALSE(watchdog.stop()) << "waited on the pipe";
    // The folders of the test are removed whatever the case made of them.
    setMode(place.dir.path(), 0755);
    return done ? QString() : error;
}

void checkTable(const Operation* operations, size_t count, bool writing) {
    QStringList skipped;
    for (const Condition& condition : conditions()) {
        const char* reason = writing ? condition.writeReason : condition.readReason;
        if (reason == nullptr) continue;
        for (size_t i = 0; i < count; ++i) {
            const Operation& operation = operations[i];
            SCOPED_TRACE(testing::Message() << operation.name << ", " << condition.name);
            QString path;
            const std::optional<QString> message = runAt(condition, operation, &path);
            if (!message) {
                skipped << QString::fromUtf8(condition.name);
                continue;
            }
            EXPECT_EQ(*message, operation.message(path, QString::fromUtf8(reason)));
        }
    }
    skipped.removeDuplicates();
    if (!skipped.isEmpty())
        std::cout << "Not made here: " << skipped.join(", ").toStdString() << '\n';
}

TEST(FileMessagesTest, AFailedWriteNamesTheFileAndTheRealReason) {
    const std::vector<Operation> all = writers();
    checkTable(all.data(), all.size(), true);
}

TEST(FileMessagesTest, AFailedReadNamesTheFileAndTheRealReason) {
    checkTable(kReaders, std::size(kReaders), false);
}

} // namespace
} // namespace morvi
