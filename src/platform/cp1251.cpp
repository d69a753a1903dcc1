#include "platform/cp1251.h"

#include "platform/code_pages.h"

namespace morvi {
namespace {

constexpr int kCodePage = 1251;

} // namespace

QByteArray toCp1251(const QString& text, bool* lossless) {
    QByteArray out;
    out.reserve(text.size());
    bool allFound = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = encodeByte(kCodePage, text.at(i).unicode());
        if (byte >= 0) {
            out.append(static_cast<char>(byte));
            continue;
        }
        // A character beyond the BMP is one "?", not one per surrogate.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        out.append('?');
        allFound = false;
    }
    if (lossless) *lossless = allFound;
    return out;
}

QString fromCp1251(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char byte : bytes)
        out.append(QChar(decodeByte(kCodePage, static_cast<uint8_t>(byte))));
    return out;
}

} // namespace morvi
