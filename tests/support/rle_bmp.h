#pragma once
// Run-length-compressed bitmaps (RLE8, RLE4) written byte by byte for the
// readers' tests: the stream is given as it stands in the file.
#include "support/byte_list.h"

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvi::testing_support {

// A BITMAPINFOHEADER file of `bitCount` bits (8: RLE8, 4: RLE4), bottom-up,
// with a palette of 2^bitCount entries (`palette` first, black after it) and
// `stream` as its pixel data.
inline QByteArray rleBmp(int bitCount, int width, int height, const QByteArray& stream,
                         const QList<QRgb>& palette) {
    const int entries = 1 << bitCount;
    const int dataOffset = 14 + 40 + 4 * entries;
    QByteArray b(dataOffset, '\0');
    b[0] = 'B';
    b[1] = 'M';
    putLittleEndian(b, 10, uint32_t(dataOffset), 4);
    putLittleEndian(b, 14, 40, 4);
    putLittleEndian(b, 18, uint32_t(width), 4);
    putLittleEndian(b, 22, uint32_t(height), 4);
    putLittleEndian(b, 26, 1, 2);
    putLittleEndian(b, 28, uint32_t(bitCount), 2);
    putLittleEndian(b, 30, bitCount == 8 ? 1 : 2, 4);
    putLittleEndian(b, 34, uint32_t(stream.size()), 4);
    for (int i = 0; i < entries && i < palette.size(); ++i) {
        b[54 + 4 * i] = char(qBlue(palette[i]));
        b[54 + 4 * i + 1] = char(qGreen(palette[i]));
        b[54 + 4 * i + 2] = char(qRed(palette[i]));
    }
    b.append(stream);
    putLittleEndian(b, 2, uint32_t(b.size()), 4);
    return b;
}

// The stream of a picture given as palette indices, top row first: each row one
// literal run (rows at least 3 pixels wide), then the end of the picture.
inline QByteArray literalRows(int bitCount, const QList<QList<int>>& rows) {
    QByteArray stream;
    for (qsizetype y = rows.size() - 1; y >= 0; --y) {
        const QList<int>& row = rows[y];
        QByteArray literal;
        for (qsizetype x = 0; x < row.size(); ++x) {
            if (bitCount == 8)
                literal.append(char(row[x]));
            else if (x % 2 == 0)
                literal.append(char(row[x] << 4));
            else
                literal[literal.size() - 1] = char(literal.back() | row[x]);
        }
        if (literal.size() % 2 != 0) literal.append('\0');
        stream += byteList({0, int(row.size())}) + literal + byteList({0, 0});
    }
    return stream + byteList({0, 1});
}

// A run of `length` pixels of palette entry `index` from (x, y), top-down.
struct PixelRun {
    int64_t y, x, length;
    int index = 1;
};

// The RLE8 stream of a picture `height` rows tall, of entry 0 (what the stream skips) with the
// given runs on it, which must not overlap: the stream jumps from run to run
// (at most 255 pixels a jump), so a picture of millions of pixels with few runs
// takes a small file.
inline QByteArray sparseRle8(int64_t height, std::vector<PixelRun> runs) {
    // The stream goes from the bottom row up.
    for (PixelRun& run : runs) run.y = height - 1 - run.y;
    std::sort(runs.begin(), runs.end(), [](const PixelRun& a, const PixelRun& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    QByteArray stream;
    int64_t x = 0, y = 0;
    const auto jump = [&](int64_t dx, int64_t dy) {
        stream += byteList({0, 2, int(dx), int(dy)});
        x += dx, y += dy;
    };
    for (const PixelRun& run : runs) {
        if (run.y > y && x > 0) {
            stream += byteList({0, 0}); // the end of the row
            x = 0, ++y;
        }
        while (y < run.y) jump(0, std::min<int64_t>(255, run.y - y));
        while (x < run.x) jump(std::min<int64_t>(255, run.x - x), 0);
        for (int64_t left = run.length; left > 0;) {
            const int count = int(std::min<int64_t>(255, left));
            stream += byteList({count, run.index});
            x += count, left -= count;
        }
    }
    return stream + byteList({0, 1});
}

} // namespace morvi::testing_support
