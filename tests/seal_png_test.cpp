// The seal as PNG: every pixel decodes to the colour it had, in the fewest
// bits its colours allow (one bit for ink and paper, a palette up to 256
// colours, full colour beyond).
#include "output/seal_png.h"
#include "support/gui_test_environment.h"
#include "support/pdf_pages.h"

#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace morvi {
namespace {

// IHDR: bit depth at byte 24, colour type at 25 (3: palette, 2: RGB).
struct PngHeader {
    int width, height, bitDepth, colourType;
};
PngHeader headerOf(const QByteArray& png) {
    if (png.size() < 26 || !png.startsWith("\x89PNG\r\n\x1a\n")) return {};
    return {int(qFromBigEndian<quint32>(png.constData() + 16)),
            int(qFromBigEndian<quint32>(png.constData() + 20)), int(uchar(png[24])),
            int(uchar(png[25]))};
}

QImage withColours(int size, int colours, QImage::Format format = QImage::Format_RGB16) {
    QImage image(size, size, format);
    image.fill(Qt::white);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int c = (x * 7 + y * 13) % colours;
            if (c == 0) continue; // paper
            // Colours whose 5-6-5 values differ, so each stays its own.
            image.setPixel(x, y, qRgb((c * 8) % 256, (c / 32 * 4 * 8) % 256, (c * 40) % 256));
        }
    return image;
}

TEST(SealPngTest, EveryPixelDecodesToItsColourInTheFewestBits) {
    struct Case {
        const char* name;
        std::function<QImage()> make;
        int bitDepth, colourType;
    };
    const Case cases[] = {
        {"paper only", [] { return withColours(64, 1); }, 1, 3},
        {"ink and paper", [] { return testing_support::framedSquare(1000); }, 1, 3},
        {"ink and paper, width not a multiple of 8", [] { return withColours(1003, 2); }, 1, 3},
        {"three colours", [] { return withColours(301, 3); }, 8, 3},
        {"256 colours", [] { return withColours(300, 256); }, 8, 3},
        {"257 colours", [] { return withColours(300, 257); }, 8, 2},
        {"not 16-bit", [] { return withColours(50, 2, QImage::Format_RGB32); }, 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage seal = c.make();
        const QByteArray png = encodeSealPng(seal);
        const PngHeader header = headerOf(png);
        EXPECT_EQ(header.width, seal.width());
        EXPECT_EQ(header.height, seal.height());
        EXPECT_EQ(header.bitDepth, c.bitDepth);
        EXPECT_EQ(header.colourType, c.colourType);
        const QImage decoded = QImage::fromData(png, "PNG");
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32),
                  seal.convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_TRUE(encodeSealPng(QImage()).isEmpty());
}

} // namespace
} // namespace morvi
