// The ring texts: paragraph n of the upper and of the lower text form ring n,
// laid out from the outer edge inwards, each followed by its underline.
#include "platform/cp1251.h"
#include "render/renderer.h"

#include <algorithm>

namespace morvi {

namespace {

constexpr qsizetype kMaxFaceNameChars = 40;

} // namespace

TSealChar Renderer::placeholderChar() {
    TSealChar c;
    c.fontName = QByteArrayLiteral("Arial");
    c.charset = 1;
    c.character = ' ';
    c.sizeMm = 1e-5;
    c.colour = 0;
    return c;
}

int32_t Renderer::readParagraph(const RichText& text, size_t paragraph, int32_t starRing,
                                double mmPerPoint, std::array<TSealChar, kMaxChars + 1>& table) {
    if (paragraph >= text.paragraphs.size()) return 0;
    const std::vector<RichChar>& chars = text.paragraphs[paragraph].chars;
    // A paragraph longer than the table is laid out up to its last character that fits.
    const int32_t count = static_cast<int32_t>(std::min<size_t>(chars.size(), kMaxChars));
    const TTextRing& starSource =
        design_.textRings[static_cast<size_t>(std::clamp(starRing, 1, kRingCount))];
    const int star = std::clamp<int>(starSource.starKind, 1, kStarCount);
    // Runs of characters share a face: its name is converted once a run.
    const QString* lastFace = nullptr;
    QByteArray lastFaceBytes;
    for (int32_t i = 1; i <= count; ++i) {
        const RichChar& rc = chars[static_cast<size_t>(i - 1)];
        TSealChar& c = table[static_cast<size_t>(i)];
        if (rc.ch == u'*') {
            c.fontName = QByteArray(starFontName[star]);
            c.character = starChar[star];
            c.charset = 1;
        } else {
            if (lastFace == nullptr || *lastFace != rc.format.faceName) {
                lastFace = &rc.format.faceName;
                lastFaceBytes = toCp1251(rc.format.faceName.left(kMaxFaceNameChars));
            }
            c.fontName = lastFaceBytes;
            const QByteArray byte = toCp1251(QString(QChar(rc.ch)));
            c.character = byte.isEmpty() ? '?' : static_cast<uint8_t>(byte[0]);
            c.charset = rc.format.charset;
        }
        c.underline = rc.format.underline;
        c.strikeOut = rc.format.strikeOut;
        c.bold = rc.format.bold;
        c.italic = rc.format.italic;
        c.colour = rc.format.colour;
        c.sizeMm = rc.format.sizePt * mmPerPoint;
    }
    return count;
}

void Renderer::putalllines(QImage& target) {
    const RichText& upper = design_.controls.upperText;
    const RichText& lower = design_.controls.lowerText;
    // There is one ring even for two empty texts; the ring table ends at ring 50,
    // so further paragraphs are not laid out.
    const size_t paragraphs = std::max(upper.paragraphs.size(), lower.paragraphs.size());
    const int32_t rings =
        static_cast<int32_t>(std::clamp<size_t>(paragraphs, 1, static_cast<size_t>(kRingCount)));

    working_.layoutRing = 0;
    for (int32_t n = 1; n <= rings; ++n) {
        working_.layoutRing = static_cast<uint8_t>(n);
        const TTextRing& ring = design_.textRings[static_cast<size_t>(n)];
        working_.depth += ring.marginTop;
        if (working_.depth > working_.depthLimit) return;

        const size_t p = static_cast<size_t>(n - 1);
        working_.upperCount =
            readParagraph(upper, p, n, design_.ringMmPerPoint, working_.upperChars);
        working_.lowerCount =
            readParagraph(lower, p, n, design_.ringMmPerPoint, working_.lowerChars);
        if (working_.upperCount == 0 && working_.lowerCount == 0) {
            working_.upperChars[1] = placeholderChar();
            working_.upperCount = 1;
        }

        working_.progressPrefix = QStringLiteral("Наложение строки %1: ").arg(n);
        startProgress(working_.upperCount + working_.lowerCount);
        circleit(static_cast<uint8_t>(ring.placement), ring.inverse, ring.charWidthPct,
                 ring.charHeightPct, target);

        working_.depth += ring.marginBottom;
        if (working_.depth > working_.depthLimit) return;
        if (ring.underline.thickness > 0) {
            working_.progressPrefix = QStringLiteral("Наложение линии подчёркивания %1: ").arg(n);
            lineit(design_.underlinePictures[static_cast<size_t>(n)], ring.underline.pictureCount,
                   ring.underline.thickness, 0, working_.depth, 0, target, ring.underlineColour,
                   ring.underlineFromPictures, ring.underline, false);
        }
    }
}

} // namespace morvi
