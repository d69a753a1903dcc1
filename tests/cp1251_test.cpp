#include "platform/cp1251.h"

#include <gtest/gtest.h>

#include <iconv.h>

using namespace morvi;

namespace {

// The C library's own CP1251 decoding of one byte, as an independent reference;
// an empty string when it has no character for the byte.
QString iconvDecode(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-16LE", "CP1251");
    if (cd == iconv_t(-1)) return QStringLiteral("<no iconv>");
    char in[1] = {char(byte)};
    char16_t out[4] = {};
    char* inPtr = in;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1)) return {};
    return QString::fromUtf16(out, qsizetype((sizeof out - outLeft) / 2));
}

} // namespace

TEST(Cp1251, EveryByteDecodesAsTheCLibraryDoes) {
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const QString expected = iconvDecode(uchar(b));
        const QString got = fromCp1251(QByteArray(1, char(b)));
        ASSERT_EQ(got.size(), 1);
        if (b == 0x98) {
            // No character in the code page: kept as the C1 control U+0098.
            EXPECT_EQ(got.at(0).unicode(), 0x0098);
            continue;
        }
        EXPECT_EQ(got, expected);
    }
}

TEST(Cp1251, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    bool lossless = false;
    EXPECT_EQ(toCp1251(fromCp1251(all), &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Cp1251, RussianAlphabet) {
    QString upper, lower;
    QByteArray upperBytes, lowerBytes;
    for (int i = 0; i < 32; ++i) {
        upper.append(QChar(0x0410 + i));
        lower.append(QChar(0x0430 + i));
        upperBytes.append(char(0xC0 + i));
        lowerBytes.append(char(0xE0 + i));
    }
    EXPECT_EQ(upper, QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"));
    EXPECT_EQ(lower, QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюя"));
    EXPECT_EQ(toCp1251(upper), upperBytes);
    EXPECT_EQ(toCp1251(lower), lowerBytes);
    EXPECT_EQ(fromCp1251(upperBytes), upper);
    EXPECT_EQ(fromCp1251(lowerBytes), lower);
}

struct Known {
    const char16_t* text;
    const char* bytes;
};

class Cp1251Known : public ::testing::TestWithParam<Known> {};

TEST_P(Cp1251Known, BothWays) {
    const QString text = QString::fromUtf16(GetParam().text);
    const QByteArray bytes(GetParam().bytes);
    bool lossless = false;
    EXPECT_EQ(toCp1251(text, &lossless), bytes);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(fromCp1251(bytes), text);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Cp1251Known,
    ::testing::Values(Known{u"Ё", "\xA8"}, Known{u"ё", "\xB8"}, Known{u"№", "\xB9"},
                      Known{u"«", "\xAB"}, Known{u"»", "\xBB"}, Known{u"—", "\x97"},
                      Known{u"–", "\x96"}, Known{u"€", "\x88"}, Known{u"\u00A0", "\xA0"},
                      Known{u"Ґґ", "\xA5\xB4"}, Known{u"Іі", "\xB2\xB3"},
                      Known{u"ООО «Ромашка» № 5 — печать", "\xCE\xCE\xCE \xAB\xD0\xEE\xEC\xE0"
                                                           "\xF8\xEA\xE0\xBB \xB9 5 \x97 \xEF"
                                                           "\xE5\xF7\xE0\xF2\xFC"},
                      Known{u"Seal 2024", "Seal 2024"}, Known{u"", ""}));

struct Unrepresentable {
    const char16_t* text;
    const char* bytes;
};

class Cp1251Lossy : public ::testing::TestWithParam<Unrepresentable> {};

TEST_P(Cp1251Lossy, WrittenAsQuestionMarkAndReported) {
    bool lossless = true;
    EXPECT_EQ(toCp1251(QString::fromUtf16(GetParam().text), &lossless),
              QByteArray(GetParam().bytes));
    EXPECT_FALSE(lossless);
}

INSTANTIATE_TEST_SUITE_P(Characters, Cp1251Lossy,
                         ::testing::Values(Unrepresentable{u"ä", "?"}, // Latin-1, but not in 1251
                                           Unrepresentable{u"Straße", "Stra?e"}, //
                                           Unrepresentable{u"α+β", "?+?"},       //
                                           Unrepresentable{u"Ѣ", "?"}, // pre-reform Cyrillic
                                           Unrepresentable{u"a😀b",
                                                           "a?b"}, // one "?" for a surrogate pair
                                           Unrepresentable{u"\xD800x", "?x"})); // lone surrogate

TEST(Cp1251, LosslessFlagIsOptional) {
    EXPECT_EQ(toCp1251(QStringLiteral("€ä")), QByteArray("\x88?"));
}
