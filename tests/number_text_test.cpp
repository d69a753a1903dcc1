/*
 * Checks how numbers become field text and how such text is read back: canonical writing, reading
 * of reals and whole numbers, swapping of decimal separators, steps of a tenth and the error
 * messages. The tables for canonical text, reals and steps are written once with a comma, and
 * LocaleCase::adapt turns a row into the form of the locale the suite runs under. The canonical
 * texts are also fed back into the reader, and stepped() chains reader, addition and writer. One
 * test changes the process-wide default locale and restores it before it ends.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to be in the
// namespace of QString. Qt can be built inside a namespace of its own; these macros open it then
// and expand to nothing otherwise.
QT_BEGIN_NAMESPACE
// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace morvi;

namespace {

const QLocale kComma(QLocale::Russian, QLocale::Russia);
const QLocale kPoint = QLocale::c();

// The same text with the point locale's separator.
QString withPoint(QString text) {
    // The parameter is a copy, so replacing in place leaves the caller's text alone. Every comma
    // is changed, so a malformed row such as "1,2,3" becomes the equally malformed "1.2.3".
    return text.replace(u',', u'.');
}

// A locale to run a table under, with the separator its rows are written in.
struct LocaleCase {
    // Becomes the last part of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    QLocale locale;
    QString adapt(const QString& commaText) const {
        return locale.decimalPoint() == u',' ? commaText : withPoint(commaText);
    }
};

// Copies kComma and kPoint, so it must stay below them: objects at namespace scope in one file are
// initialized in the order of their definitions.
const std::vector<LocaleCase> kLocales = {{"Comma", kComma}, {"Point", kPoint}};

// Guards the premise of adapt(): if kComma had some other separator, its rows would silently be
// turned into the point form.
TEST(NumberTextLocales, SeparatorsAreWhatTheTablesAssume) {
    EXPECT_EQ(kComma.decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(kPoint.decimalPoint(), QStringLiteral("."));
}

// ---- canonical text ----

struct CanonicalCase {
    double value;
    const char* commaText;
};

// Plain notation runs from 0.0001 up to fifteen digits before the separator; outside that the
// exponent form is used, with no plus sign and no padding zeros. The choice follows the rounded
// value: 999999999999999.9 rounds to 1 followed by 15 zeros and so is written "1E15". Negative
// zero loses its sign.
const CanonicalCase kCanonical[] = {
    {0.4, "0,4"},
    {19, "19"},
    {0.0001, "0,0001"},
    {0.00005, "5E-5"},
    {1e20, "1E20"},
    {1e-6, "1E-6"},
    {0, "0"},
    {-0.0, "0"},
    {-1.5e-7, "-1,5E-7"},
    {0.1 + 0.2, "0,3"}, // 0.30000000000000004: 15 significant digits
    // Plain double arithmetic leaves 1.000000000001e-6 here, and 15 digits show it
    // (the steppers avoid it with addTenths).
    {0.100001 - 0.1, "1,000000000001E-6"},
    {0.1, "0,1"},
    {1.5, "1,5"},
    {-19.25, "-19,25"},
    {123.456, "123,456"},
    {10, "10"},
    {100, "100"},
    {1.0000000000000002, "1"},
    {2.0 / 3, "0,666666666666667"},
    {12345.678901234567, "12345,6789012346"},
    {0.00012345, "0,00012345"},
    {0.001, "0,001"},
    {1e-5, "1E-5"},
    {0.00009999, "9,999E-5"},
    // Rounding to 15 digits decides the notation: this is 0.0001 after rounding.
    {0.000099999999999999999, "0,0001"},
    {1e14, "100000000000000"},
    {999999999999999, "999999999999999"},
    {1e15, "1E15"},
    {999999999999999.9, "1E15"},
    {-123456789012345678.0, "-1,23456789012346E17"},
    {1e100, "1E100"},
    {1e-300, "1E-300"},
    {std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"},
};

// The parameter is the locale, not the row, so each test walks the whole table itself and streams
// the row's text to identify a failure.
class CanonicalTextTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(CanonicalTextTest, WritesFifteenDigitsWithoutTrailingZeros) {
    const LocaleCase& lc = GetParam();
    for (const CanonicalCase& c : kCanonical) {
        EXPECT_EQ(canonicalNumberText(c.value, lc.locale), lc.adapt(c.commaText)) << c.commaText;
    }
}

// A field that rewrites its text reads it back and rewrites it once more; the
// second text must be the first, or the field would never settle.
TEST_P(CanonicalTextTest, RereadingTheTextGivesTheSameText) {
    const LocaleCase& lc = GetParam();
    for (const CanonicalCase& c : kCanonical) {
        // Starts from the expected text rather than the value, because the value may differ after
        // rereading: 0.1 + 0.2 is written "0,3", which reads as a neighbouring double, yet that
        // double must again give "0,3".
        const QString text = lc.adapt(c.commaText);
        const std::optional<double> v = parseReal(text, lc.locale);
        // An assertion, since v is dereferenced next; a row that cannot be read ends the loop.
        ASSERT_TRUE(v.has_value()) << c.commaText;
        EXPECT_EQ(canonicalNumberText(*v, lc.locale), text);
    }
}

// Rounded to 15 digits the largest double lies above itself, so its text does not
// read back; a field holding it reports the conversion error when it rewrites.
TEST_P(CanonicalTextTest, LargestDouble) {
    const LocaleCase& lc = GetParam();
    const QString text = canonicalNumberText(std::numeric_limits<double>::max(), lc.locale);
    EXPECT_EQ(text, lc.adapt(QStringLiteral("1,79769313486232E308")));
    // Tests whether a value is present, not whether it is nonzero: an optional holding 0 would
    // count as true.
    EXPECT_FALSE(parseReal(text, lc.locale));
}

TEST_P(CanonicalTextTest, NotANumberAndInfinities) {
    const LocaleCase& lc = GetParam();
    EXPECT_EQ(canonicalNumberText(std::nan(""), lc.locale), QStringLiteral("NAN"));
    EXPECT_EQ(canonicalNumberText(INFINITY, lc.locale), QStringLiteral("INF"));
    EXPECT_EQ(canonicalNumberText(-INFINITY, lc.locale), QStringLiteral("-INF"));
}

INSTANTIATE_TEST_SUITE_P(Locales, CanonicalTextTest, testing::ValuesIn(kLocales),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- reading reals ----

struct RealCase {
    const char* commaText;
    // Empty means that the text must be refused, which is distinct from reading as 0.
    std::optional<double> expected;
};

// The two ends of the range are treated differently: a text too small for a double reads as 0, one
// too large is refused. The limit is halfway between the largest double and the next power of two,
// about 1.79769313486231581E308, so the row ending in 158 still rounds down while the one ending
// in 1581 does not. Blanks and tabs are accepted around the number but not inside it, and a line
// feed is refused.
const RealCase kReals[] = {
    {"0,4", 0.4},
    {"19", 19},
    {"-19", -19},
    {"+3", 3},
    {"0,0001", 0.0001},
    {"5E-5", 0.00005},
    {"5e-5", 0.00005},
    {"1E20", 1e20},
    {"1e+2", 100},
    {"-1,5E-7", -1.5e-7},
    {"1,5E3", 1500},
    {",5", 0.5},
    {"5,", 5},
    {"-,5", -0.5},
    {"007", 7},
    {" 19", 19},
    {"19  ", 19},
    {"\t -2,5 \t", -2.5},
    {"0,00001E5", 1},
    {"1,7976931348623157E308", std::numeric_limits<double>::max()},
    {"1,7976931348623158E308", std::numeric_limits<double>::max()}, // rounds down to it
    // Too small for a double: 0.
    {"1E-400", 0},
    {"-1E-400", 0},
    {"1E-99999999999999999999", 0},
    {"0E99999", 0},
    // Too large: not a number.
    {"1E309", std::nullopt},
    {"1,8E308", std::nullopt},
    {"1,79769313486231581E308", std::nullopt}, // rounds up to infinity
    {"-1E309", std::nullopt},
    {"1E99999999999999999999", std::nullopt},
    // Not the format.
    {"", std::nullopt},
    {"   ", std::nullopt},
    {",", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"-,", std::nullopt},
    {"E5", std::nullopt},
    {",E5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"1e-", std::nullopt},
    {"1e5,5", std::nullopt},
    {"1,2,3", std::nullopt},
    {"1 000", std::nullopt},
    {"1\u00A0000", std::nullopt}, // grouping with a no-break space, as ru_RU groups
    {"1 e5", std::nullopt},
    {"- 1", std::nullopt},
    {"abc", std::nullopt},
    {"12abc", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    {"0x10", std::nullopt},
    {"$10", std::nullopt},
    {"nan", std::nullopt},
    {"inf", std::nullopt},
    {"\u0661", std::nullopt}, // ARABIC-INDIC DIGIT ONE
    {"1\n", std::nullopt},
};

class ParseRealTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(ParseRealTest, ReadsTheFieldFormat) {
    const LocaleCase& lc = GetParam();
    for (const RealCase& c : kReals) {
        const QString text = lc.adapt(QString::fromUtf8(c.commaText));
        const std::optional<double> v = parseReal(text, lc.locale);
        // Once this holds, a value in v implies one in c.expected, so both can be dereferenced
        // below.
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << c.commaText;
        if (v) {
            // Compares exactly, because the reader has to give the nearest double and not just a
            // close one. Since -0.0 == 0, the row "-1E-400" does not check the sign of the zero.
            EXPECT_EQ(*v, *c.expected) << c.commaText;
        }
        // The extended reader must accept and refuse the same texts as parseReal, even where long
        // double could hold more: "1E309" is refused here too.
        const std::optional<long double> x = parseRealExtended(text, lc.locale);
        ASSERT_EQ(x.has_value(), c.expected.has_value()) << c.commaText;
        if (x) {
            // Narrowing the extended value must give the very double that parseReal returns.
            EXPECT_EQ(static_cast<double>(*x), *c.expected) << c.commaText;
        }
    }
}

// The digits alone leave the range of double, although the exponent brings the value back to 1:
// 400 zeros and a 1 after the separator make 1E-401, times 1E401; a 1 and 400 zeros make 1E400,
// times 1E-400. A reader that turned the digits into a double before applying the exponent would
// get 0 or infinity.
TEST_P(ParseRealTest, ManyDigitsAreReadExactly) {
    const LocaleCase& lc = GetParam();
    const QString sep = lc.locale.decimalPoint();
    EXPECT_EQ(parseReal(u'0' + sep + QString(400, u'0') + QStringLiteral("1E401"), lc.locale), 1.0);
    EXPECT_EQ(parseReal(u'1' + QString(400, u'0') + QStringLiteral("E-400"), lc.locale), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Locales, ParseRealTest, testing::ValuesIn(kLocales),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                             return std::string(info.param.name);
                         });

// The other locale's separator is refused outright, neither skipped as grouping nor taken as a
// decimal separator.
TEST(ParseRealTest, OnlyTheLocaleSeparatorIsADecimalSeparator) {
    EXPECT_FALSE(parseReal(QStringLiteral("1.5"), kComma));
    EXPECT_FALSE(parseReal(QStringLiteral("1,5"), kPoint));
    EXPECT_EQ(parseReal(QStringLiteral("1,5"), kComma), 1.5);
    EXPECT_EQ(parseReal(QStringLiteral("1.5"), kPoint), 1.5);
}

TEST(ParseRealTest, DefaultsToTheUserLocale) {
    // A default-constructed QLocale takes the current default, so this keeps the setting to put
    // back at the end.
    const QLocale saved;
    QLocale::setDefault(kComma);
    EXPECT_EQ(parseReal(QStringLiteral("0,4")), 0.4);
    EXPECT_FALSE(parseReal(QStringLiteral("0.4")));
    EXPECT_EQ(canonicalNumberText(0.4), QStringLiteral("0,4"));
    QLocale::setDefault(kPoint);
    EXPECT_EQ(parseReal(QStringLiteral("0.4")), 0.4);
    EXPECT_EQ(canonicalNumberText(0.4), QStringLiteral("0.4"));
    // The checks above are EXPECT and not ASSERT, so a failed one still reaches this line; an
    // early return would leave the changed default to later tests.
    QLocale::setDefault(saved);
}

// ---- a text written under another locale ----

struct SeparatorCase {
    const char* text;
    const char* inComma; // the text given to the comma locale
    const char* inPoint; // the text given to the point locale
};

class WithLocaleSeparatorTest : public testing::TestWithParam<SeparatorCase> {};

// Each text is converted for both locales, whichever separator it came with.
TEST_P(WithLocaleSeparatorTest, GivesEitherSeparatorTheLocales) {
    const SeparatorCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(withLocaleSeparator(text, kComma), QString::fromUtf8(c.inComma));
    EXPECT_EQ(withLocaleSeparator(text, kPoint), QString::fromUtf8(c.inPoint));
    // Whatever reads as a real with either separator reads as the same value.
    const std::optional<double> value =
        parseReal(text, kComma) ? parseReal(text, kComma) : parseReal(text, kPoint);
    // With "0.4" the comma locale refuses the text and the point locale gives 0.4, so "0,4" must
    // read as 0.4 under the comma locale. For a text that neither reads, value is empty and the
    // converted text must stay unreadable.
    for (const QLocale& locale : {kComma, kPoint})
        EXPECT_EQ(parseReal(withLocaleSeparator(text, locale), locale), value) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WithLocaleSeparatorTest,
    testing::Values(SeparatorCase{"0,4", "0,4", "0.4"}, SeparatorCase{"0.4", "0,4", "0.4"},
                    SeparatorCase{"-1,5E-7", "-1,5E-7", "-1.5E-7"},
                    SeparatorCase{" 2.5e1 ", " 2,5e1 ", " 2.5e1 "},
                    SeparatorCase{"29,7", "29,7", "29.7"}, SeparatorCase{"5,", "5,", "5."},
                    SeparatorCase{",5", ",5", ".5"}, SeparatorCase{"19", "19", "19"},
                    SeparatorCase{"1E20", "1E20", "1E20"},
                    // Not a real with either separator: kept as it is.
                    SeparatorCase{"1,2.3", "1,2.3", "1,2.3"}, SeparatorCase{"abc", "abc", "abc"},
                    SeparatorCase{"", "", ""}, SeparatorCase{"1 000,5", "1 000,5", "1 000,5"},
                    SeparatorCase{"1,5E999", "1,5E999", "1,5E999"}));

// ---- stepping a field by 0.1 ----

// What a 0.1 stepper writes: the field's text read, the step added and the result
// written canonically.
QString stepped(const QString& text, int step, const QLocale& locale, bool fromAbsolute = false) {
    // The extended value goes into the addition unrounded. In double arithmetic "0,100001" less a
    // tenth would show as "1,000000000001E-6"; the table below expects "1E-6".
    const std::optional<long double> r = parseRealExtended(text, locale);
    // A text that cannot be read gives a result that matches no expected number, so the failure
    // shows up in the comparison.
    if (!r) return QStringLiteral("<not a number>");
    // With fromAbsolute the sign is dropped before the step: "-0,3" gives 0.3 + 0.1 = "0,4" going
    // up and 0.3 - 0.1 = "0,2" going down.
    return canonicalNumberText(addTenths(fromAbsolute ? std::fabs(*r) : *r, step), locale);
}

struct StepCase {
    const char* commaText;
    // A signed count of tenths, not the amount itself.
    int step;
    bool fromAbsolute;
    const char* commaResult;
};

class SteppingTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(SteppingTest, StepsByATenth) {
    const LocaleCase& lc = GetParam();
    // Some rows show the step vanishing in the 15 digits, as for "1E20". In "9,99999999999999" the
    // sum 10.09999999999999 has 16 digits and rounds to "10,1".
    const StepCase cases[] = {
        {"0,100001", -1, false, "1E-6"},
        {"0,1", -1, false, "0"},
        {"0,05", -1, false, "-0,05"},
        {"-0,3", 1, true, "0,4"},
        {"-0,3", -1, true, "0,2"},
        {"0,2", 1, false, "0,3"},
        {"0,7", 1, false, "0,8"},
        {"1E20", 1, false, "1E20"},
        {"-1E20", -1, false, "-1E20"},
        {"0", -1, false, "-0,1"},
        {"0,123456789012345", 1, false, "0,223456789012345"},
        {"9,99999999999999", 1, false, "10,1"},
        {"1E-300", 1, false, "0,1"},
        {"1,7976931348623157E308", 1, false, "1,79769313486232E308"},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(stepped(lc.adapt(c.commaText), c.step, lc.locale, c.fromAbsolute),
                  lc.adapt(c.commaResult))
            << c.commaText << " " << c.step;
    }
}

// Each step starts from the text written by the one before, so rounding errors are cut off at 15
// digits instead of adding up. Ten additions of 0.1 in plain double arithmetic end at
// 0.9999999999999999.
TEST_P(SteppingTest, TenStepsUpFromZeroGiveExactlyOne) {
    const LocaleCase& lc = GetParam();
    QString text = QStringLiteral("0");
    for (int i = 0; i < 10; ++i) text = stepped(text, 1, lc.locale);
    EXPECT_EQ(text, QStringLiteral("1"));
    EXPECT_EQ(parseReal(text, lc.locale), 1.0);
}

// A tenth is far below the spacing of doubles at this size, so the sum must round back to the
// limit rather than to infinity.
TEST(AddTenthsTest, KeepsTheLargestDoubleFinite) {
    EXPECT_EQ(addTenths(std::numeric_limits<double>::max(), 1), std::numeric_limits<double>::max());
    EXPECT_EQ(addTenths(-std::numeric_limits<double>::max(), -1),
              -std::numeric_limits<double>::max());
}

// The literals fit a long double with a wider exponent range than double. The conversion to double
// makes them infinite, with the sign kept, even for a step of 0.
TEST(AddTenthsTest, BeyondTheDoubleRangeIsInfinite) {
    EXPECT_EQ(addTenths(1e4000L, 1), std::numeric_limits<double>::infinity());
    EXPECT_EQ(addTenths(-1e4000L, 0), -std::numeric_limits<double>::infinity());
}

TEST(AddTenthsTest, ZeroStepKeepsTheValue) {
    EXPECT_EQ(addTenths(0, 0), 0.0);
    EXPECT_EQ(addTenths(0.25L, 0), 0.25);
    // Must be exactly 0: in double arithmetic 0.3 - 3 * 0.1 leaves about -5.6E-17, which would be
    // written in exponent form.
    EXPECT_EQ(addTenths(0.3L, -3), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Locales, SteppingTest, testing::ValuesIn(kLocales),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- reading whole numbers ----

struct WholeCase {
    const char* text;
    std::optional<int32_t> expected;
};

class ParseWholeTest : public testing::TestWithParam<WholeCase> {};

// parseWhole takes no locale, so "1,5" and "1.5" are both refused whatever the default is.
TEST_P(ParseWholeTest, ReadsSignAndDigitsWithinInt32) {
    const WholeCase& c = GetParam();
    // Comparing the optionals checks presence and value together.
    EXPECT_EQ(parseWhole(QString::fromUtf8(c.text)), c.expected);
}

// The value decides, not the length: 2147483647 passes with ten leading zeros, while one more than
// it is refused. The negative side reaches one further, to -2147483648. Unlike parseReal, blanks
// around the number are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseWholeTest,
    testing::Values(WholeCase{"0", 0}, WholeCase{"19", 19}, WholeCase{"+5", 5}, WholeCase{"-7", -7},
                    WholeCase{"007", 7}, WholeCase{"-0", 0}, WholeCase{"2147483647", INT32_MAX},
                    WholeCase{"-2147483648", INT32_MIN},
                    WholeCase{"00000000002147483647", INT32_MAX},
                    WholeCase{"2147483648", std::nullopt}, WholeCase{"-2147483649", std::nullopt},
                    WholeCase{"99999999999999999999", std::nullopt}, WholeCase{"", std::nullopt},
                    WholeCase{"-", std::nullopt}, WholeCase{"+", std::nullopt},
                    WholeCase{"--1", std::nullopt}, WholeCase{"1,5", std::nullopt},
                    WholeCase{"1.5", std::nullopt}, WholeCase{"1e3", std::nullopt},
                    WholeCase{"0x10", std::nullopt}, WholeCase{"$10", std::nullopt},
                    WholeCase{"1 000", std::nullopt}, WholeCase{"1\u00A0000", std::nullopt},
                    WholeCase{" 5", std::nullopt}, WholeCase{"5 ", std::nullopt},
                    WholeCase{"abc", std::nullopt}, WholeCase{"\u0661", std::nullopt}));

// ---- conversion errors ----

TEST(ConversionErrorTest, QuotesTheText) {
    EXPECT_EQ(realConversionError(QStringLiteral("abc")),
              QStringLiteral("'abc' is not a valid floating point value"));
    // The message names the kind that was wanted; "1,5" would read as a real in the comma locale.
    EXPECT_EQ(wholeConversionError(QStringLiteral("1,5")),
              QStringLiteral("'1,5' is not a valid integer value"));
    // A null QString is quoted like an empty one, as two adjacent quotes.
    EXPECT_EQ(realConversionError(QString()),
              QStringLiteral("'' is not a valid floating point value"));
    // Texts with placeholders or Cyrillic letters go in as they are.
    EXPECT_EQ(realConversionError(QStringLiteral("%1 абв %s")),
              QStringLiteral("'%1 абв %s' is not a valid floating point value"));
}

} // namespace
