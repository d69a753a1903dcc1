#include "platform/progress_text.h"

namespace morvi {

namespace {

qsizetype decimalDigits(int64_t v) {
    qsizetype n = v < 0 ? 2 : 1;
    for (int64_t a = v < 0 ? -v : v; a >= 10; a /= 10) ++n;
    return n;
}

} // namespace

std::optional<QString> ProgressText::changed(const QString& prefix, int64_t done, int64_t total) {
    const int64_t percent = wholePercent(done, total);
    // Work of a million units asks a million times: the text is compared
    // without building it (the same percentage and the same prefix).
    if (percent == percent_ && text_.size() == prefix.size() + decimalDigits(percent) + 1 &&
        text_.startsWith(prefix))
        return std::nullopt;
    percent_ = percent;
    text_ = prefix + QString::number(percent) + QLatin1Char('%');
    return text_;
}

} // namespace morvi
