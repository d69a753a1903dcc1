#pragma once
// Run-length BMP files of millions of pixels in a few hundred KB, for the tests
// and benchmarks of large pictures: ink (entry 1, black) in runs on white
// (entry 0, what the streams skip), spread so that a picture reduced to a
// seal's size still shows ink and paper.
#include "support/rle_bmp.h"

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace morvi::testing_support {

// The tallest and widest pictures the reader takes: 64 megapixels.
constexpr int64_t kLongestPicture = 64 * 1024 * 1024;

inline const QList<QRgb>& whiteThenBlack() {
    static const QList<QRgb> palette{qRgb(255, 255, 255), qRgb(0, 0, 0)};
    return palette;
}

// A picture `length` pixels long and one pixel across (a row when `across`,
// else a column), with a short run of ink in about two of five stretches of it.
inline QByteArray sparseLinePicture(int64_t length, bool across) {
    constexpr int64_t kStretches = 997; // shares no factor with the seals' sizes
    std::vector<PixelRun> runs;
    const int64_t stretch = length / kStretches;
    for (int64_t k = 0; k < kStretches; ++k) {
        if ((k * 7919) % 5 >= 2) continue;
        const int64_t at = k * stretch + (k * 104729) % (stretch - 50);
        const int64_t runLength = 1 + k % 50;
        if (across)
            runs.push_back({0, at, runLength});
        else
            for (int64_t i = 0; i < runLength; ++i) runs.push_back({at + i, 0, 1});
    }
    const int w = int(across ? length : 1), h = int(across ? 1 : length);
    return rleBmp(8, w, h, sparseRle8(h, runs), whiteThenBlack());
}

inline QByteArray tallPicture(int64_t height) {
    return sparseLinePicture(height, false);
}

inline QByteArray widePicture(int64_t width) {
    return sparseLinePicture(width, true);
}

// 8192 x 8192: squares of 512 pixels, every other one striped with ink.
inline QByteArray hugePicture() {
    constexpr int kSide = 8192, kSquare = 512;
    std::vector<PixelRun> runs;
    for (int y = 0; y < kSide; ++y)
        for (int bx = 0; bx < kSide / kSquare; ++bx)
            if ((y / kSquare + bx) % 2 == 0 && (y * 31 + bx) % 7 != 0)
                runs.push_back({y, bx * kSquare + y % 97, 300});
    return rleBmp(8, kSide, kSide, sparseRle8(kSide, runs), whiteThenBlack());
}

// A file of 132 bytes that declares 7 x 9,306,115 pixels of 4 bits: black
// (what the stream skips) but for a few white pixels at the bottom.
inline QByteArray shortRle4Picture() {
    const QByteArray stream = byteList({7, 0x11, 0, 0, 0, 2, 3, 100, 2, 0x11, 0, 0, 0, 1});
    return rleBmp(4, 7, 9306115, stream, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
}

} // namespace morvi::testing_support
