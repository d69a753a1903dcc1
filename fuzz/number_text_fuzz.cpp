// Number texts come from typing and from parameter files: any text must read
// without trouble, and a canonical text must read back to itself.
#include "platform/number_text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace morvi;

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void roundTrip(double v, const QLocale& locale) {
    const QString text = canonicalNumberText(v, locale);
    const std::optional<double> again = parseReal(text, locale);
    // Above 1.79769313486232E308 the rounded text lies beyond the largest double.
    if (std::abs(v) > 1.79769313486231e308) return;
    check(again.has_value());
    check(canonicalNumberText(*again, locale) == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QLocale comma(QLocale::Russian, QLocale::Russia);
    static const QLocale point = QLocale::c();
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QLocale* locale : {&comma, &point}) {
        const std::optional<double> v = parseReal(text, *locale);
        const std::optional<long double> x = parseRealExtended(text, *locale);
        check(v.has_value() == x.has_value());
        if (v) {
            check(std::isfinite(*v));
            roundTrip(*v, *locale);
            for (int step : {-1, 1}) {
                const double s = addTenths(*x, step);
                check(std::isfinite(s));
                roundTrip(s, *locale);
            }
        }
    }
    if (const std::optional<int32_t> w = parseWhole(text))
        check(parseWhole(QString::number(*w)) == w);
    if (size >= sizeof(double)) {
        double d;
        memcpy(&d, data, sizeof d);
        if (std::isfinite(d)) roundTrip(d, comma);
    }
    return 0;
}
