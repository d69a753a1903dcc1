#include "platform/system_reason.h"

#include <QRegularExpression>

#include <cerrno>
#include <gtest/gtest.h>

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

} // namespace
