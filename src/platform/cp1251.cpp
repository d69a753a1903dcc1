#include "platform/cp1251.h"

#include <algorithm>
#include <array>
#include <utility>

namespace morvi {
namespace {

// Bytes 0x80..0xFF; the lower half is ASCII. 0x98 has no character in the code
// page; it decodes to U+0098 (as Windows does), so that every byte string
// survives a decode/encode round trip.
constexpr std::array<char16_t, 128> kHighHalf{
    // 0x80
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    // 0x90
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    // 0xA0
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    // 0xB0
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, //
    // 0xC0..0xFF: А..я in alphabetical order (without Ё/ё)
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, //
};

using Encoding = std::pair<char16_t, char>;

// The high half sorted by character, for the reverse look-up.
constexpr std::array<Encoding, 128> makeEncodeTable() {
    std::array<Encoding, 128> table{};
    for (int i = 0; i < 128; ++i)
        table[i] = {kHighHalf[i], static_cast<char>(static_cast<unsigned char>(0x80 + i))};
    std::sort(table.begin(), table.end());
    return table;
}
constexpr std::array<Encoding, 128> kEncodeTable = makeEncodeTable();

} // namespace

QByteArray toCp1251(const QString& text, bool* lossless) {
    QByteArray out;
    out.reserve(text.size());
    bool allFound = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        const auto it = std::lower_bound(
            kEncodeTable.begin(), kEncodeTable.end(), Encoding{c, 0},
            [](const Encoding& a, const Encoding& b) { return a.first < b.first; });
        if (it != kEncodeTable.end() && it->first == c) {
            out.append(it->second);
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
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        out.append(QChar(b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80]));
    }
    return out;
}

} // namespace morvi
