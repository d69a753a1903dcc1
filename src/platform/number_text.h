#pragma once
// Numbers as the numeric fields read and write them.
//
// A real is written: optional blanks, an optional sign, decimal digits with at
// most one decimal separator (the locale's; at least one digit), an optional
// exponent ("E" or "e", an optional sign, at least one digit), optional blanks.
// No digit grouping. Blanks are spaces and tabs; signs and digits are ASCII.
// A whole number is an optional sign and decimal digits, nothing else, within
// the range of int32.
//
// The decimal separator comes from the locale passed in, by default the user's
// (QLocale(), which follows the system unless the program set a default).
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace morvi {

// The value of a real text, or nothing when the text is not a real or its value
// lies beyond the range of double. Values too small for a double read as 0.
std::optional<double> parseReal(const QString& text, const QLocale& locale = QLocale());

// As parseReal, in extended precision, for arithmetic on the typed value (see
// addTenths). Values beyond the range of double are refused here too.
std::optional<long double> parseRealExtended(const QString& text,
                                             const QLocale& locale = QLocale());

// A real text written with either "." or "," as its decimal separator, given
// the locale's separator instead: a design written under another locale shows
// its numbers in the user's form. The text itself when it is a real in the
// locale already, or is no real with the other separator either.
QString withLocaleSeparator(const QString& text, const QLocale& locale = QLocale());

// value + tenths / 10, as the 0.1 steppers compute it: in extended precision and
// rounded to 16 significant digits of the larger operand, so that the binary
// representation error of the decimal operands cannot show in the canonical text
// of a difference that cancels (0.100001 - 0.1 gives 1E-6, where plain double
// arithmetic gives 1.000000000001E-6). The result is narrowed to double.
double addTenths(long double value, int32_t tenths);

// The value of a whole-number text, or nothing when the text is not a whole
// number or lies outside int32.
std::optional<int32_t> parseWhole(const QString& text);

// The canonical text of a real: rounded to 15 significant digits, no trailing
// zeros or trailing separator, a leading "-" when negative; plain notation for 0
// and for magnitudes (after rounding) from 0.0001 up to but not including 1E15,
// otherwise the first digit, the separator and further digits if any, "E", "-"
// for a negative exponent and the exponent without leading zeros (5E-5, 1E20,
// -1,5E-7 with a comma). Negative zero is "0"; NaN and infinities are "NAN",
// "INF" and "-INF".
QString canonicalNumberText(double value, const QLocale& locale = QLocale());

// The conversion error messages, with the offending text in quotes.
QString realConversionError(const QString& text);  // "'x' is not a valid floating point value"
QString wholeConversionError(const QString& text); // "'x' is not a valid integer value"

} // namespace morvi
