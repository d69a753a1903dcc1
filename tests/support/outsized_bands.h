#pragma once
// Picture bands far beyond any seal, on every kind of outline: the table that
// the band tests (read from a design file, and typed into the window) and the
// band benchmark walk. Each row is an outline, an extreme value and a band: the
// picture frame ("Рамка из рисунков") or the picture underline of ring 1.
#include "model/outline_shapes.h"
#include "model/seal_state.h"
#include "support/sample_designs.h"
#include "support/sanitized.h"
#include "support/seal_images.h"

#include <QString>
#include <string>
#include <vector>

namespace morvi::testing_support {

// An outline as the editor keeps it, with the field that holds its size:
// "Радиус" (Edit6), or for a polyline X2 of its side 1 (Edit8).
struct OutlineKind {
    const char* name;
    void (*place)(SealState& s, double size); // size: the value of `field`, mm
    double size;                              // the outline's own
    const char* field;
};

namespace outsized_detail {

inline void polyline(SealState& s, std::vector<TSide> sides, double x2) {
    sides.front().x2 = x2;
    setPolyline(s, sides);
    s.shapeReady = true;
    s.cornerCount = 1; // the side fields show side 1
}

} // namespace outsized_detail

// Open and closed polylines of one to four sides, one side with four of no
// length after it, a regular hexagon, an ellipse, a circle and a rectangle.
inline const std::vector<OutlineKind>& outlineKinds() {
    using outsized_detail::polyline;
    static const std::vector<OutlineKind> kinds{
        {"OpenPolylineOf1",
         [](SealState& s, double x) {
             polyline(s, {{-10, -5, 10, 5}}, x);
         },
         10, "Edit8"},
        {"OpenPolylineOf2",
         [](SealState& s, double x) {
             polyline(s, {{-10, -5, 10, 5}, {10, 5, -3, 12}}, x);
         },
         10, "Edit8"},
        {"OpenPolylineOf3",
         [](SealState& s, double x) {
             polyline(s, {{-10, -5, 10, 5}, {10, 5, -3, 12}, {-3, 12, -12, 2}}, x);
         },
         10, "Edit8"},
        {"OpenPolylineOf4",
         [](SealState& s, double x) {
             polyline(s, {{-10, -5, 10, 5}, {10, 5, -3, 12}, {-3, 12, -12, 2}, {-12, 2, -14, -8}},
                      x);
         },
         10, "Edit8"},
        // A closed polyline of one side is a side of no length.
        {"ClosedPolylineOf1",
         [](SealState& s, double x) {
             polyline(s, {{5, -7, 5, -7}}, x);
         },
         5, "Edit8"},
        {"ClosedPolylineOf2",
         [](SealState& s, double x) {
             polyline(s, {{-10, -5, 10, 5}, {10, 5, -10, -5}}, x);
         },
         10, "Edit8"},
        {"ClosedPolylineOf3",
         [](SealState& s, double x) {
             polyline(s, {{-17, -10, 17, -10}, {17, -10, 0, 18}, {0, 18, -17, -10}}, x);
         },
         17, "Edit8"},
        {"ClosedPolylineOf4",
         [](SealState& s, double x) {
             polyline(
                 s,
                 {{-15, -12, 14, -10}, {14, -10, 16, 13}, {16, 13, -12, 15}, {-12, 15, -15, -12}},
                 x);
         },
         14, "Edit8"},
        {"SideAndFourOfNoLength",
         [](SealState& s, double x) {
             polyline(
                 s,
                 {{-10, -5, 10, 5}, {10, 5, 10, 5}, {10, 5, 10, 5}, {10, 5, 10, 5}, {10, 5, 10, 5}},
                 x);
         },
         10, "Edit8"},
        {"RegularPolygon",
         [](SealState& s, double r) {
             s.shapeKind = kShapeRegularPolygon;
             s.shapeReady = true;
             s.cornerCount = s.sideCount = 6;
             s.radius = s.radiusX = s.radiusY = r;
             placeRegularPolygon(s.outlineSides, r, 6, 0);
         },
         19, "Edit6"},
        {"Ellipse",
         [](SealState& s, double rx) {
             s.shapeKind = kShapeEllipse;
             s.shapeReady = true;
             s.radiusX = rx;
             s.radiusY = 10;
         },
         19, "Edit6"},
        {"Circle",
         [](SealState& s, double r) {
             s.shapeKind = kShapeCircle;
             s.shapeReady = true;
             s.radius = s.radiusX = s.radiusY = r;
         },
         19, "Edit6"},
        {"Rectangle", [](SealState& s, double a) { setRectangle(s, a, 12); }, 17, "Edit6"},
    };
    return kinds;
}

// A value far beyond any seal: a band thickness (mm), or the outline's size
// (its field's value, mm) under a band 1e12 mm thick.
struct ExtremeValue {
    const char* name;
    const char* text; // as typed
    bool outlineSize;
};

inline const std::vector<ExtremeValue>& extremeValues() {
    static const std::vector<ExtremeValue> values{
        {"Thickness1e12", "1e12", false}, {"Thickness5e17", "5e17", false},
        {"Thickness1e18", "1e18", false}, {"Thickness1e308", "1e308", false},
        {"Radius32767", "32767", true},
    };
    return values;
}

// The thickness of the band in a row whose value is the outline's size.
constexpr double kThicknessUnderLargeOutline = 1e12;

// One row of the table.
struct OutsizedBand {
    const OutlineKind* outline;
    const ExtremeValue* value;
    bool underline; // the picture underline of ring 1, or else the picture frame

    std::string name() const {
        return std::string(outline->name) + '_' + value->name +
               (underline ? "_Underline" : "_Frame");
    }
    double number() const { return QString::fromLatin1(value->text).toDouble(); }
    double thickness() const { return value->outlineSize ? kThicknessUnderLargeOutline : number(); }
    double outlineSize() const { return value->outlineSize ? number() : outline->size; }
};

// Every row: each outline with each value, for the frame and the underline.
inline std::vector<OutsizedBand> outsizedBands() {
    std::vector<OutsizedBand> rows;
    for (const OutlineKind& outline : outlineKinds())
        for (const ExtremeValue& value : extremeValues())
            for (const bool underline : {false, true})
                rows.push_back({&outline, &value, underline});
    return rows;
}

// The row's design, with the band's thickness `thickness`: no centre
// pictures, so that the band is all there is to draw. An underline is drawn
// only when it ends inside the depth limit, so the ring's bottom margin takes
// back the thickness: the underline lies outside the outline.
inline void placeOutsizedBand(SealState& s, const OutsizedBand& row, double thickness) {
    row.outline->place(s, row.outlineSize());
    s.centrePicShown = {};
    s.controls.pictureFrame = !row.underline;
    if (!row.underline) {
        s.frameStyle.thickness = thickness;
        return;
    }
    TTextRing& ring = s.textRings[1];
    ring.underlineFromPictures = true;
    ring.underline.thickness = thickness;
    ring.marginBottom = -thickness;
}

// The row's design before its value is typed: the band 1.5 mm thick, or the
// outline at its own size (the underline's bottom margin already takes back
// the thickness to come). The final bitmap is the largest, 2800 pixels (700
// under the sanitizers).
inline void placeBeforeTyping(SealState& s, const OutsizedBand& row) {
    placeOutsizedBand(s, row, row.thickness());
    s.controls.resolutionPx = kLargestFinalPx;
    if (row.value->outlineSize) {
        row.outline->place(s, row.outline->size);
        return;
    }
    (row.underline ? s.textRings[1].underline : s.frameStyle).thickness = 1.5;
}

// The field the row's value is typed into.
inline const char* typedField(const OutsizedBand& row) {
    if (row.value->outlineSize) return row.outline->field;
    return row.underline ? "LabeledEdit5" : "Edit4";
}

// The value the row's field stands for in `s`.
inline double typedValue(const SealState& s, const OutsizedBand& row) {
    if (!row.value->outlineSize)
        return (row.underline ? s.textRings[1].underline : s.frameStyle).thickness;
    if (row.outline->field == std::string("Edit8")) return s.outlineSides[1].x2;
    return s.shapeKind == kShapeEllipse || s.shapeKind == kShapeRectangle ? s.radiusX : s.radius;
}

} // namespace morvi::testing_support
