#include "platform/code_pages.h"
#include "platform/cp1251.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace morvi {
namespace {

const int kBuiltIn[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

QString decode(int codePage, const QByteArray& bytes) {
    CodePageDecoder decoder;
    QString s;
    decoder.decode(codePage, bytes, &s);
    return s;
}

class BuiltInPage : public ::testing::TestWithParam<int> {};

// Every byte reads as one character and that character writes as the same byte,
// so a text in a built-in page survives any number of reads and writes.
TEST_P(BuiltInPage, EveryByteRoundTrips) {
    const int cp = GetParam();
    for (int b = 0; b < 256; ++b) {
        const QString s = decode(cp, QByteArray(1, static_cast<char>(b)));
        ASSERT_EQ(s.size(), 1) << "byte " << b;
        EXPECT_EQ(encodeByte(cp, s[0].unicode()), b) << "byte " << b;
    }
}

// Where ICU knows the page, the defined bytes read the same as through ICU.
TEST_P(BuiltInPage, AgreesWithIcuOnDefinedBytes) {
    const int cp = GetParam();
    QStringDecoder icu(QByteArray("windows-" + QByteArray::number(cp)).constData());
    if (!icu.isValid()) GTEST_SKIP() << "this Qt has no converter for " << cp;
    int differences = 0;
    for (int b = 0x80; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        const QString ours = decode(cp, byte);
        const QString theirs = icu.decode(byte);
        // The gaps of a page are read differently by every converter.
        if (ours[0].unicode() == b || theirs.isEmpty() || theirs[0].unicode() == b ||
            (theirs[0].unicode() >= 0xE000 && theirs[0].unicode() < 0xF900))
            continue;
        if (ours != theirs) {
            ++differences;
            ADD_FAILURE() << "cp" << cp << " byte " << b << ": " << int(ours[0].unicode()) << " vs "
                          << int(theirs[0].unicode());
        }
    }
    EXPECT_EQ(differences, 0);
}

INSTANTIATE_TEST_SUITE_P(CodePages, BuiltInPage, ::testing::ValuesIn(kBuiltIn));

TEST(CodePages, Cp1251AgreesWithTheCp1251Codec) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    const QString ours = decode(1251, all);
    EXPECT_EQ(ours, fromCp1251(all));
    for (QChar c : ours) EXPECT_EQ(encodeByte(1251, c.unicode()), uint8_t(toCp1251(QString(c))[0]));
}

struct Sample {
    int codePage;
    uint8_t byte;
    char16_t ch;
};

TEST(CodePages, KnownCharacters) {
    const Sample samples[] = {
        {1251, 0xCF, u'П'},   {1251, 0xA8, u'Ё'}, {1251, 0xB9, u'№'},
        {1252, 0x80, u'€'},   {1252, 0xE9, u'é'}, {1250, 0xA3, u'Ł'},
        {1250, 0x9C, u'ś'},   {1253, 0xC1, u'Α'}, {1254, 0xF0, u'ğ'},
        {1255, 0xE0, u'א'},   {1256, 0xC7, u'ا'}, {1257, 0xE0, u'ą'},
        {1258, 0xD2, 0x0309}, {874, 0xA1, u'ก'},  {kSymbolCodePage, 0xB7, 0x00B7},
    };
    for (const Sample& s : samples) {
        EXPECT_EQ(decode(s.codePage, QByteArray(1, static_cast<char>(s.byte))),
                  QString(QChar(s.ch)))
            << s.codePage;
        EXPECT_EQ(encodeByte(s.codePage, s.ch), s.byte) << s.codePage << " " << int(s.ch);
    }
}

TEST(CodePages, CharactersAPageLacksHaveNoByte) {
    EXPECT_EQ(encodeByte(1252, u'Ж'), -1);
    EXPECT_EQ(encodeByte(1251, u'é'), -1);
    EXPECT_EQ(encodeByte(1251, 0x4E2D), -1);
    EXPECT_EQ(encodeByte(kSymbolCodePage, 0x0100), -1);
    EXPECT_EQ(encodeByte(932, 0x3042), -1); // multi-byte pages are not written
    EXPECT_EQ(encodeByte(932, u'A'), 'A');
}

TEST(CodePages, CharsetsToCodePages) {
    const std::pair<int, int> expected[] = {
        {0, 1252},   {1, 1251},   {2, kSymbolCodePage}, {77, 10000}, {128, 932},
        {129, 949},  {130, 1361}, {134, 936},           {136, 950},  {161, 1253},
        {162, 1254}, {163, 1258}, {177, 1255},          {178, 1256}, {186, 1257},
        {204, 1251}, {222, 874},  {238, 1250},          {255, 866},  {200, 1251},
    };
    for (const auto& [charset, cp] : expected) EXPECT_EQ(codePageOfCharset(charset, 1251), cp);
    EXPECT_EQ(codePageOfCharset(1, 1252), 1252);
    EXPECT_EQ(codePageOfCharset(3, 1250), 1250);
}

TEST(CodePages, MultiBytePagesThroughIcu) {
    if (!QStringDecoder("windows-932").isValid()) GTEST_SKIP() << "no ICU in this Qt";
    EXPECT_EQ(decode(932, QByteArray("\x82\xa0"
                                     "a~\\",
                                     5)),
              QString::fromUtf8("あa~\\"));
    EXPECT_EQ(decode(1251, QByteArray("a~\\")), QStringLiteral("a~\\"));
}

TEST(CodePages, UnreadablePageGivesReplacementCharacters) {
    EXPECT_EQ(decode(12345, QByteArray("a\xff", 2)), QString::fromUtf8("a\xEF\xBF\xBD"));
    EXPECT_FALSE(isKnownCodePage(12345));
    EXPECT_TRUE(isKnownCodePage(1251));
    EXPECT_TRUE(isKnownCodePage(932));
}

} // namespace
} // namespace morvi
