#include "platform/system_reason.h"

#include <QRegularExpression>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace morvi;

namespace {

struct ReasonCase {
    int code;
    const char* reason;
};

// The errors a user meets saving, opening and making folders, as the messages quote them.
const ReasonCase kCommonReasons[] = {
    {.code = ENOSPC, .reason = "на диске не осталось свободного места"},
    {.code = EFBIG, .reason = "файл слишком велик"},
    {.code = EACCES, .reason = "отказано в доступе"},
    {.code = EROFS, .reason = "файловая система доступна только для чтения"},
    {.code = ENOENT, .reason = "нет такого файла или папки"},
    {.code = EISDIR, .reason = "это папка"},
    {.code = 9999, .reason = "системная ошибка 9999"},
};

TEST(SystemReason, NamesTheCommonErrorsInRussian) {
    for (const ReasonCase& c : kCommonReasons)
        EXPECT_EQ(systemReason(c.code), QString::fromUtf8(c.reason)) << c.code;
}

// Whatever the code, the reason is Russian: no Latin letter, nothing empty,
// small first letter and no full stop, so that it reads inside a sentence.
TEST(SystemReason, EveryCodeReadsAsRussianInsideASentence) {
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (int code = 0; code < 200; ++code) {
        const QString reason = systemReason(code);
        ASSERT_FALSE(reason.isEmpty()) << code;
        EXPECT_FALSE(reason.contains(latin)) << code << " " << reason.toStdString();
        EXPECT_TRUE(reason.front().isLower()) << code;
        EXPECT_FALSE(reason.endsWith(QLatin1Char('.'))) << code;
    }
}

// A failed call on a Qt file: the system's reason when errno holds one, else
// what kind of call failed, never Qt's English text.
TEST(SystemReason, AFileDeviceFailureTakesErrnoFirstAndItsKindOtherwise) {
    EXPECT_EQ(systemReason(QFileDevice::ResourceError, ENOSPC),
              QString::fromUtf8("на диске не осталось свободного места"));
    EXPECT_EQ(systemReason(QFileDevice::ReadError, 0), QString::fromUtf8("ошибка чтения"));
    EXPECT_EQ(systemReason(QFileDevice::WriteError, 0), QString::fromUtf8("ошибка записи"));
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (int error = QFileDevice::NoError; error <= QFileDevice::CopyError; ++error) {
        const QString reason = systemReason(QFileDevice::FileError(error), 0);
        EXPECT_FALSE(reason.isEmpty()) << error;
        EXPECT_FALSE(reason.contains(latin)) << error;
        EXPECT_TRUE(reason.front().isLower()) << error;
    }
}

TEST(SystemReason, NamesTheKindOfAFileThatIsNotARegularOne) {
    const struct {
        unsigned mode;
        const char* reason;
    } cases[] = {
        {.mode = S_IFDIR | 0755, .reason = "это папка, а не файл"},
        {.mode = S_IFIFO | 0600, .reason = "это не обычный файл, а именованный канал"},
        {.mode = S_IFSOCK | 0755, .reason = "это не обычный файл, а сокет"},
        {.mode = S_IFCHR | 0666, .reason = "это не обычный файл, а устройство"},
        {.mode = S_IFBLK | 0660, .reason = "это не обычный файл, а устройство"},
    };
    for (const auto& c : cases) EXPECT_EQ(fileKindReason(c.mode), QString::fromUtf8(c.reason));
}

} // namespace
