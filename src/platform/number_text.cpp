#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace morvi {
namespace {

QString decimalSeparator(const QLocale& locale) {
    const QString sep = locale.decimalPoint();
    return sep.isEmpty() ? QStringLiteral(".") : sep;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A real text checked and rewritten in the C form that std::from_chars reads,
// with the order of magnitude of its value, to tell underflow from overflow.
struct RealSyntax {
    std::string cText;
    int64_t magnitude = 0; // decimal exponent of the first significant digit
};

std::optional<RealSyntax> checkReal(const QString& text, const QString& sep) {
    qsizetype i = 0, end = text.size();
    while (i < end && isBlank(text[i])) ++i;
    while (end > i && isBlank(text[end - 1])) --end;

    RealSyntax r;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') r.cText += '-';
        ++i;
    }
    std::string intPart, fraction;
    bool seenSep = false;
    int64_t intDigits = 0;       // significant digits before the separator
    int64_t leadingFraction = 0; // zeros after the separator before the first significant digit
    bool seenSignificant = false;
    while (i < end) {
        const QChar c = text[i];
        if (isDigit(c)) {
            if (c != u'0') seenSignificant = true;
            if (!seenSep && seenSignificant) ++intDigits;
            if (seenSep && !seenSignificant) ++leadingFraction;
            (seenSep ? fraction : intPart) += static_cast<char>(c.unicode());
            ++i;
        } else if (!seenSep && QStringView(text).sliced(i, end - i).startsWith(sep)) {
            seenSep = true;
            i += sep.size();
        } else {
            break;
        }
    }
    if (intPart.empty() && fraction.empty()) return std::nullopt;
    // "5," and ",5" are numbers; from_chars gets "5" and "0.5".
    r.cText += intPart.empty() ? "0" : intPart;
    if (!fraction.empty()) r.cText += '.' + fraction;

    int64_t exponent = 0;
    if (i < end && (text[i] == u'E' || text[i] == u'e')) {
        r.cText += 'e';
        ++i;
        bool negative = false;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            negative = text[i] == u'-';
            if (negative) r.cText += '-';
            ++i;
        }
        bool expDigit = false;
        while (i < end && isDigit(text[i])) {
            expDigit = true;
            // Saturates far beyond any double; only the sign of the magnitude matters then.
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i].unicode() - u'0');
            r.cText += static_cast<char>(text[i].unicode());
            ++i;
        }
        if (!expDigit) return std::nullopt;
        if (negative) exponent = -exponent;
    }
    if (i != end) return std::nullopt;

    r.magnitude = exponent + (intDigits > 0 ? intDigits - 1 : -(leadingFraction + 1));
    return r;
}

// Values from here on round to infinity as a double: the largest double plus half
// its unit in the last place.
const long double kDoubleOverflow = std::ldexp(1.0L, 1024) - std::ldexp(1.0L, 970);

// Narrowing that is defined for every value: beyond the double range gives infinity.
double narrow(long double v) {
    if (std::isnan(v)) return std::numeric_limits<double>::quiet_NaN();
    if (std::fabs(v) >= kDoubleOverflow)
        return v < 0 ? -std::numeric_limits<double>::infinity()
                     : std::numeric_limits<double>::infinity();
    return static_cast<double>(v);
}

template <typename T> std::optional<T> parseAs(const QString& text, const QString& sep) {
    const std::optional<RealSyntax> syntax = checkReal(text, sep);
    if (!syntax) return std::nullopt;
    const std::string& s = syntax->cText;
    T value{};
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too small for the type: as close to 0 as it gets. Too large: not a number.
        if (syntax->magnitude >= 0) return std::nullopt;
        return s.front() == '-' ? -T{0} : T{0};
    }
    if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
    if (!std::isfinite(narrow(value))) return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseReal(const QString& text, const QLocale& locale) {
    return parseAs<double>(text, decimalSeparator(locale));
}

std::optional<long double> parseRealExtended(const QString& text, const QLocale& locale) {
    return parseAs<long double>(text, decimalSeparator(locale));
}

QString withLocaleSeparator(const QString& text, const QLocale& locale) {
    const QString sep = decimalSeparator(locale);
    if (parseAs<double>(text, sep)) return text;
    for (const QString& other : {QStringLiteral("."), QStringLiteral(",")}) {
        if (other == sep || !parseAs<double>(text, other)) continue;
        QString rewritten = text;
        // A real holds at most one separator, before any exponent.
        rewritten.replace(rewritten.indexOf(other), other.size(), sep);
        return rewritten;
    }
    return text;
}

double addTenths(long double value, int32_t tenths) {
    const long double step = tenths / 10.0L;
    const long double sum = value + step;
    const long double larger = std::max(std::fabs(value), std::fabs(step));
    if (sum == 0 || !std::isfinite(sum) || larger == 0) return narrow(sum);
    // Quantum: one unit in the 16th significant digit of the larger operand; below
    // it a sum of decimal texts holds only representation noise. Powers of ten up to
    // 1e27 are exact in extended precision, so dividing by them or multiplying by
    // them rounds once.
    const int digitExponent = static_cast<int>(std::floor(std::log10(larger))) - 15;
    long double rounded;
    if (digitExponent >= 0) {
        const long double q = std::pow(10.0L, digitExponent);
        rounded = std::nearbyint(sum / q) * q;
    } else {
        const long double q = std::pow(10.0L, -digitExponent);
        rounded = std::nearbyint(sum * q) / q;
    }
    // Rounding up next to the largest double must not turn it into infinity.
    if (!std::isfinite(narrow(rounded))) rounded = sum;
    return narrow(rounded);
}

std::optional<int32_t> parseWhole(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > kLimit) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

QString canonicalNumberText(double value, const QLocale& locale) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0) return QStringLiteral("0");

    // d.dddddddddddddde[+-]xx: 15 significant digits, correctly rounded.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const size_t ePos = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int exponent = 0;
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+'), sci.data() + sci.size(),
                    exponent);

    const QString sep = decimalSeparator(locale);
    QString out = negative ? QStringLiteral("-") : QString();
    const auto k = static_cast<int>(digits.size());
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += u'0' + sep + QString(-exponent - 1, u'0') + QString::fromLatin1(digits);
        } else if (k <= exponent + 1) {
            out += QString::fromLatin1(digits) + QString(exponent + 1 - k, u'0');
        } else {
            out += QString::fromLatin1(digits.data(), exponent + 1) + sep +
                   QString::fromLatin1(digits.data() + exponent + 1, k - exponent - 1);
        }
    } else {
        out += QChar::fromLatin1(digits[0]);
        if (k > 1) out += sep + QString::fromLatin1(digits.data() + 1, k - 1);
        out += u'E' + QString::number(exponent);
    }
    return out;
}

QString realConversionError(const QString& text) {
    return u'\'' + text + QStringLiteral("' is not a valid floating point value");
}

QString wholeConversionError(const QString& text) {
    return u'\'' + text + QStringLiteral("' is not a valid integer value");
}

} // namespace morvi
