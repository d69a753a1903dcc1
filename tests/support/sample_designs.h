#pragma once
// The sample designs the render tests, the golden images and the benchmarks
// share: each builder returns a complete design, ready to render.
#include "model/seal_state.h"
#include "support/rich_texts.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace morvi::testing_support {

// Sides 1..n of a regular polygon of `radius` mm around the centre, the first
// corner straight up, clockwise on the screen.
inline void setRegularPolygon(SealState& s, int32_t corners, double radius) {
    s.shapeKind = kShapeRegularPolygon;
    s.shapeReady = true;
    s.cornerCount = corners;
    s.sideCount = corners;
    s.radius = s.radiusX = s.radiusY = radius;
    const double turn = 2 * std::numbers::pi / corners;
    for (int32_t i = 1; i <= corners; ++i) {
        const double a0 = -std::numbers::pi / 2 + (i - 1) * turn;
        const double a1 = a0 + turn;
        s.outlineSides[static_cast<size_t>(i)] = {radius * std::cos(a0), radius * std::sin(a0),
                                                  radius * std::cos(a1), radius * std::sin(a1)};
    }
}

// A polyline of `sides` (its sides 1..n in order), leaving shapeReady as it is.
inline void setPolyline(SealState& s, const std::vector<TSide>& sides) {
    s.shapeKind = kShapePolyline;
    s.sideCount = static_cast<int32_t>(sides.size());
    for (size_t i = 0; i < sides.size(); ++i) s.outlineSides[i + 1] = sides[i];
}

// The character formats of the mixed-face texts.
inline CharFormat arialFormat(int32_t sizePt = 12) {
    CharFormat f;
    f.sizePt = sizePt;
    return f;
}
inline CharFormat timesBoldFormat() {
    CharFormat f = arialFormat(10);
    f.faceName = QStringLiteral("Times New Roman");
    f.bold = true;
    return f;
}
inline CharFormat courierItalicFormat() {
    CharFormat f = arialFormat(9);
    f.faceName = QStringLiteral("Courier New");
    f.italic = true;
    return f;
}

// The default design with a picture frame ("Рамка из рисунков", 40 pictures,
// 1.5 mm) and two shown centre pictures, the second overlapping the first.
inline SealState pictureFrameSeal() {
    SealState s;
    s.controls.pictureFrame = true;
    s.frameStyle.pictureCount = 40;
    s.frameStyle.thickness = 1.5;
    s.centrePicShown[1] = true;
    s.centrePicShown[2] = true;
    s.centrePicOffsetY[2] = 3;
    return s;
}

// Three rings, each with an upper and a lower text of about 30 characters in
// mixed faces and sizes (ring 2 inverse, ring 3 with a picture underline), and
// three centre lines; on the default circle, or on a regular hexagon with
// "Разбиение по сторонам".
inline SealState textRingsSeal(bool hexagon) {
    SealState s;
    const CharFormat arial = arialFormat();
    const CharFormat times = timesBoldFormat();
    const CharFormat courier = courierItalicFormat();
    const std::vector<CharFormat> mixed{arial, times, courier};

    RichText& upper = s.controls.upperText;
    addParagraph(upper, QStringLiteral("ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ"), {arial});
    addParagraph(upper, QStringLiteral("* ТОРГОВО-ПРОМЫШЛЕННАЯ КОМПАНИЯ *"), mixed, 5);
    addParagraph(upper, QStringLiteral("ОТДЕЛ КАДРОВ И ДЕЛОПРОИЗВОДСТВА"), {times});
    RichText& lower = s.controls.lowerText;
    addParagraph(lower, QStringLiteral("ОГРН 1027700132195 ИНН 7701234567"), {courier});
    addParagraph(lower, QStringLiteral("* г. Москва, ул. Тверская, 7 *"), mixed, 4);
    addParagraph(lower, QStringLiteral("ДЛЯ ДОКУМЕНТОВ И СПРАВОК №1"), {arial, times}, 3);
    addParagraph(s.controls.centreText, QStringLiteral("ДЛЯ"), {arial});
    addParagraph(s.controls.centreText, QStringLiteral("ДОКУМЕНТОВ"), {times});
    addParagraph(s.controls.centreText, QStringLiteral("* 2024 *"), {arial, courier}, 2);
    s.centreMmPerPoint = 0.25;
    s.ringMmPerPoint = 0.15;

    s.textRings[2].inverse = true;
    s.textRings[2].starKind = 2;
    s.textRings[3].underline.thickness = 0.8;
    s.textRings[3].underlineFromPictures = true;
    s.textRings[3].starKind = 13;

    if (hexagon) {
        setRegularPolygon(s, 6, 19);
        s.splitBySides = true;
    }
    return s;
}

// A plain seal: 40 mm circle, the two frame lines, the outline line, one ring
// of 40 Cyrillic characters, one centre word, no pictures.
inline SealState plainSeal() {
    SealState s;
    s.controls.upperText =
        richText(QStringLiteral("ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ"), arialFormat(14));
    s.controls.centreText = richText(QStringLiteral("ПЕЧАТЬ"), arialFormat(16));
    s.centrePicShown[1] = false;
    return s;
}

// A rectangle whose three rings are underlined with pictures: even and uneven
// bands, pictures per side, coloured; the frame drawn from pictures too.
inline SealState pictureUnderlinesSeal() {
    SealState s;
    s.shapeKind = kShapeRectangle;
    s.shapeReady = true;
    s.radiusX = 17;
    s.radiusY = 12;
    s.sideCount = 4;
    s.outlineSides[1] = {-17, -12, 17, -12};
    s.outlineSides[2] = {17, -12, 17, 12};
    s.outlineSides[3] = {17, 12, -17, 12};
    s.outlineSides[4] = {-17, 12, -17, -12};
    s.controls.pictureFrame = true;
    s.frameStyle = {1.2, 12, true, true};
    s.frameColour = 0x8000A0;
    s.controls.upperText =
        richText(QStringLiteral("ВЕРХ ПЕРВЫЙ\nВЕРХ ВТОРОЙ\nВЕРХ ТРЕТИЙ"), arialFormat(10));
    s.controls.lowerText =
        richText(QStringLiteral("НИЗ ПЕРВЫЙ\nНИЗ ВТОРОЙ\nНИЗ ТРЕТИЙ"), timesBoldFormat());
    s.ringMmPerPoint = 0.2;
    for (int n = 1; n <= 3; ++n) {
        TTextRing& ring = s.textRings[static_cast<size_t>(n)];
        ring.underlineFromPictures = true;
        ring.underline.thickness = 0.6 + 0.2 * n;
        ring.underline.pictureCount = 10 * n;
        ring.underline.even = n != 2;
        ring.underline.perSide = n == 3;
        ring.marginBottom = 0.3;
    }
    s.textRings[2].underlineColour = 0x0000C0;
    s.centrePicShown[1] = false;
    return s;
}

// Every centre-picture slot shown: sizes, offsets and colours of their own, one
// at its own pixel size, one past the edge of the field.
inline SealState fiveCentrePicturesSeal() {
    SealState s;
    for (int p = 1; p <= kCentrePicCount; ++p) s.centrePicShown[static_cast<size_t>(p)] = true;
    s.centrePicWidthPct = {90, 80, 40, 30, 50, 60};
    s.centrePicHeightPct = {90, 80, 40, 60, 30, 60};
    s.centrePicOffsetX = {0, 0, -6, 6, 0, 15};
    s.centrePicOffsetY = {0, 0, -5, -5, 7, 15};
    s.centrePicColour = {0, 0, 0x0000FF, 0x00A000, 0xFF0000, 0x808080};
    s.centrePicAutoSize[4] = false;
    return s;
}

// An ellipse with texts above and below, a coloured frame and a centre text.
inline SealState ellipseSeal() {
    SealState s;
    s.shapeKind = kShapeEllipse;
    s.radiusX = 19;
    s.radiusY = 12.5;
    s.frameColour = 0x0000C0;
    s.controls.upperText =
        richText(QStringLiteral("ЭЛЛИПТИЧЕСКАЯ ПЕЧАТЬ ОБРАЗЕЦ"), arialFormat(11));
    s.controls.lowerText = richText(QStringLiteral("* ДЛЯ СЧЕТОВ *"), timesBoldFormat());
    s.controls.centreText = richText(QStringLiteral("ОВАЛ"), arialFormat(14));
    s.textRings[1].placement = kPlaceMiddle;
    s.centrePicShown[1] = false;
    return s;
}

// A regular polygon of 96 sides with a picture frame and one ring taken whole.
inline SealState manySidesSeal() {
    SealState s;
    setRegularPolygon(s, 96, 19);
    s.controls.pictureFrame = true;
    s.frameStyle = {1.0, 96, false, false};
    s.controls.upperText =
        richText(QStringLiteral("МНОГОУГОЛЬНИК ИЗ ДЕВЯНОСТА ШЕСТИ СТОРОН"), arialFormat(11));
    s.textRings[1].offsetPct = 10;
    s.centrePicShown[1] = true;
    s.centrePicWidthPct[1] = s.centrePicHeightPct[1] = 60;
    return s;
}

// A pentagon whose two rings are split by sides, the second inverse.
inline SealState pentagonSplitSeal() {
    SealState s;
    setRegularPolygon(s, 5, 19);
    s.splitBySides = true;
    s.controls.upperText =
        richText(QStringLiteral("ПЕРВОЕ СЛОВО ВТОРОЕ\nКОЛЬЦО ДВА"), arialFormat(12));
    s.controls.lowerText = richText(QStringLiteral("НИЖНИЙ ТЕКСТ\nСНИЗУ"), courierItalicFormat());
    s.textRings[2].inverse = true;
    s.textRings[2].placement = kPlaceTop;
    s.centrePicShown[1] = false;
    return s;
}

// Centre text only: four lines in mixed faces, colours and decorations.
inline SealState centreTextSeal() {
    SealState s;
    CharFormat big = arialFormat(20);
    CharFormat red = timesBoldFormat();
    red.colour = 0x0000FF;
    CharFormat lined = arialFormat(12);
    lined.underline = true;
    CharFormat struck = courierItalicFormat();
    struck.strikeOut = true;
    RichText& c = s.controls.centreText;
    addParagraph(c, QStringLiteral("ГЛАВНЫЙ"), {big});
    addParagraph(c, QStringLiteral("БУХГАЛТЕР"), {red});
    addParagraph(c, QStringLiteral("подчёркнуто * зачёркнуто"), {lined, struck}, 6);
    addParagraph(c, QStringLiteral("№ 42"), {big});
    s.centreCharWidthPct = 80;
    s.centreCharHeightPct = 120;
    s.centrePicShown[1] = false;
    return s;
}

// A polyline triangle with a coloured ink and a sub-picture.
inline SealState triangleSeal() {
    SealState s;
    s.shapeKind = kShapePolyline;
    s.sideCount = 3;
    s.outlineSides[1] = {-17, -10, 17, -10};
    s.outlineSides[2] = {17, -10, 0, 18};
    s.outlineSides[3] = {0, 18, -17, -10};
    s.inkColour = 0x404000;
    s.controls.upperText = richText(QStringLiteral("ТРЕУГОЛЬНАЯ ПЕЧАТЬ"), arialFormat(10));
    s.centrePicWidthPct[1] = s.centrePicHeightPct[1] = 50;
    s.centrePicColour[1] = 0x00FF00;
    // Stripes of ink, a third of the field each way, ANDed into the seal.
    s.controls.useSubPicture = true;
    s.controls.subPicture = QImage(12, 12, QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            s.controls.subPicture.setPixel(x, y, (x / 3 + y / 4) % 2 ? 0xFFFFFFFF : 0xFF202020);
    s.controls.subPictureWidthPct = 60;
    s.controls.subPictureHeightPct = 40;
    s.subPictureOffsetX = 4;
    return s;
}

struct SampleDesign {
    const char* name;
    SealState (*build)();
};

// Every sample design, by name.
inline const std::vector<SampleDesign>& sampleDesigns() {
    static const std::vector<SampleDesign> designs{
        {"default", [] { return SealState(); }},
        {"picture_frame", pictureFrameSeal},
        {"text_circle", [] { return textRingsSeal(false); }},
        {"text_hexagon_split", [] { return textRingsSeal(true); }},
        {"plain", plainSeal},
        {"picture_underlines", pictureUnderlinesSeal},
        {"five_centre_pictures", fiveCentrePicturesSeal},
        {"ellipse", ellipseSeal},
        {"many_sides", manySidesSeal},
        {"pentagon_split", pentagonSplitSeal},
        {"centre_text", centreTextSeal},
        {"triangle", triangleSeal},
    };
    return designs;
}

// A design on the heap: the seal state is too large for a test's stack under
// the sanitizers.
inline std::unique_ptr<SealState> makeDesign(SealState (*build)()) {
    return std::make_unique<SealState>(build());
}

} // namespace morvi::testing_support
