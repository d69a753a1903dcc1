#pragma once
// The reference design of the benchmarks: three rings, each with an upper and a
// lower text of about 30 characters in mixed faces and sizes (ring 2 inverse,
// ring 3 with a picture underline), and three centre lines, on the default
// circle or on a regular hexagon with "Разбиение по сторонам".
#include "model/seal_state.h"

#include <QString>
#include <cmath>
#include <numbers>
#include <vector>

namespace morvi {

// Appends one paragraph; the characters take the formats in turn, a run of
// `run` characters each.
inline void addParagraph(RichText& text, const QString& line,
                         const std::vector<CharFormat>& formats, size_t run) {
    RichParagraph p;
    for (qsizetype i = 0; i < line.size(); ++i)
        p.chars.push_back(
            {line.at(i).unicode(), formats[(static_cast<size_t>(i) / run) % formats.size()]});
    text.paragraphs.push_back(p);
}

inline SealState referenceSeal(bool hexagon) {
    SealState s;
    CharFormat arial;
    arial.sizePt = 12;
    CharFormat times = arial;
    times.faceName = QStringLiteral("Times New Roman");
    times.sizePt = 10;
    times.bold = true;
    CharFormat courier = arial;
    courier.faceName = QStringLiteral("Courier New");
    courier.sizePt = 9;
    courier.italic = true;
    const std::vector<CharFormat> mixed{arial, times, courier};

    RichText& upper = s.controls.upperText;
    addParagraph(upper, QStringLiteral("ОБЩЕСТВО С ОГРАНИЧЕННОЙ ОТВЕТСТВЕННОСТЬЮ"), {arial}, 1);
    addParagraph(upper, QStringLiteral("* ТОРГОВО-ПРОМЫШЛЕННАЯ КОМПАНИЯ *"), mixed, 5);
    addParagraph(upper, QStringLiteral("ОТДЕЛ КАДРОВ И ДЕЛОПРОИЗВОДСТВА"), {times}, 1);
    RichText& lower = s.controls.lowerText;
    addParagraph(lower, QStringLiteral("ОГРН 1027700132195 ИНН 7701234567"), {courier}, 1);
    addParagraph(lower, QStringLiteral("* г. Москва, ул. Тверская, 7 *"), mixed, 4);
    addParagraph(lower, QStringLiteral("ДЛЯ ДОКУМЕНТОВ И СПРАВОК №1"), {arial, times}, 3);
    addParagraph(s.controls.centreText, QStringLiteral("ДЛЯ"), {arial}, 1);
    addParagraph(s.controls.centreText, QStringLiteral("ДОКУМЕНТОВ"), {times}, 1);
    addParagraph(s.controls.centreText, QStringLiteral("* 2024 *"), {arial, courier}, 2);
    s.centreMmPerPoint = 0.25;
    s.ringMmPerPoint = 0.15;

    s.textRings[2].inverse = true;
    s.textRings[2].starKind = 2;
    s.textRings[3].underline.thickness = 0.8;
    s.textRings[3].underlineFromPictures = true;
    s.textRings[3].starKind = 13;

    if (hexagon) {
        s.shapeKind = kShapeRegularPolygon;
        s.cornerCount = 6;
        s.sideCount = 6;
        s.splitBySides = true;
        for (int i = 1; i <= 6; ++i) {
            const double a0 = -std::numbers::pi / 2 + (i - 1) * std::numbers::pi / 3;
            const double a1 = a0 + std::numbers::pi / 3;
            s.outlineSides[i] = {19 * std::cos(a0), 19 * std::sin(a0), 19 * std::cos(a1),
                                 19 * std::sin(a1)};
        }
    }
    return s;
}

} // namespace morvi
