#pragma once
// The table of picture bands that the band tests and the band benchmark walk:
// outline kinds (a circle; ellipses down to 1 : 10^6; rectangles with and
// without the per-side options; polygons of 3 to 996 sides; open, closed,
// folded-back and self-crossing polylines and sides of no length; outlines far
// outside the bitmap), crossed with thicknesses from half a millimetre to
// 1.7e308 and a negative one, with pattern pictures from one pixel to the
// largest the reader takes, and with the bands that show them: the frame, the
// underline of ring 1, both, and fifty rings underlined.
#include "model/builtin_pictures.h"
#include "model/outline_shapes.h"
#include "model/seal_state.h"
#include "platform/raster.h"
#include "support/sample_designs.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace morvi::testing_support {

struct BandOutline {
    const char* name;
    std::function<void(SealState&)> place;
    bool even = false, perSide = false; // the band style's options
};

namespace band_table_detail {

inline void polyline(SealState& s, const std::vector<TSide>& sides) {
    setPolyline(s, sides);
    s.shapeReady = true;
    s.cornerCount = 1;
}
inline void rectangle(SealState& s, double a, double b) {
    s.shapeKind = kShapeRectangle;
    s.shapeReady = true;
    s.sideCount = 4;
    s.radiusX = a, s.radiusY = b;
    placeRectangle(s.outlineSides, a, b);
}
inline void ellipse(SealState& s, double a, double b) {
    s.shapeKind = kShapeEllipse;
    s.shapeReady = true;
    s.radiusX = a, s.radiusY = b;
}
inline void circle(SealState& s, double r) {
    s.shapeKind = kShapeCircle;
    s.shapeReady = true;
    s.radius = s.radiusX = s.radiusY = r;
}

} // namespace band_table_detail

inline const std::vector<BandOutline>& bandOutlines() {
    using namespace band_table_detail;
    static const std::vector<BandOutline> outlines{
        {"Circle", [](SealState& s) { circle(s, 19); }},
        {"Ellipse", [](SealState& s) { ellipse(s, 19, 12.5); }},
        {"Ellipse1To10", [](SealState& s) { ellipse(s, 19, 1.9); }},
        {"Ellipse1To1000", [](SealState& s) { ellipse(s, 19, 0.019); }},
        {"Ellipse1To1000000", [](SealState& s) { ellipse(s, 19, 0.000019); }},
        {"Rectangle", [](SealState& s) { rectangle(s, 17, 12); }},
        {"RectanglePerSideEven", [](SealState& s) { rectangle(s, 12.5, 12.5); }, true, true},
        {"Triangle", [](SealState& s) { setRegularPolygon(s, 3, 19); }},
        {"Octagon40", [](SealState& s) { setRegularPolygon(s, 8, 40); }},
        {"Polygon12Of35", [](SealState& s) { setRegularPolygon(s, 12, 35); }},
        {"Polygon996", [](SealState& s) { setRegularPolygon(s, 996, 19); }, true},
        {"OpenPolyline",
         [](SealState& s) {
             polyline(s, {{-10, -5, 10, 5}});
         }},
        {"OpenPolylineOf3",
         [](SealState& s) {
             polyline(s, {{-10, -5, 10, 5}, {10, 5, -3, 12}, {-3, 12, -12, 2}});
         }},
        {"ClosedPolyline",
         [](SealState& s) {
             polyline(
                 s,
                 {{-15, -12, 14, -10}, {14, -10, 16, 13}, {16, 13, -12, 15}, {-12, 15, -15, -12}});
         },
         true},
        {"FoldedBack",
         [](SealState& s) {
             polyline(s, {{-10, -5, 10, 5}, {10, 5, -10, -5}});
         },
         true},
        {"SelfCrossing",
         [](SealState& s) {
             polyline(
                 s,
                 {{-12, -12, 12, 12}, {12, 12, 12, -12}, {12, -12, -12, 12}, {-12, 12, -12, -12}});
         },
         true},
        {"SidesOfNoLength",
         [](SealState& s) {
             polyline(s, {{-10, -5, 10, 5}, {10, 5, 10, 5}, {10, 5, 10, 5}, {10, 5, -3, 12}});
         }},
        {"FarCircle", [](SealState& s) { circle(s, 32767); }},
        {"FarEllipse", [](SealState& s) { ellipse(s, 32767, 10); }},
        {"FarPolygon996", [](SealState& s) { setRegularPolygon(s, 996, 32767); }, true},
        {"FarRectangle", [](SealState& s) { rectangle(s, 32767, 12); }},
        {"FarPolyline",
         [](SealState& s) {
             polyline(s, {{-10, -5, 32767, 5}});
         }},
    };
    return outlines;
}

// The outline of the table with this name, or null.
inline const BandOutline* bandOutline(const std::string& name) {
    for (const BandOutline& o : bandOutlines())
        if (name == o.name) return &o;
    return nullptr;
}

// Every outline of the table, as a test's parameters.
inline std::vector<const BandOutline*> bandOutlineList() {
    std::vector<const BandOutline*> outlines;
    for (const BandOutline& o : bandOutlines()) outlines.push_back(&o);
    return outlines;
}

struct BandThickness {
    const char* name;
    double mm;
    bool ordinary; // within what a seal holds: compared at the largest bitmap too
};

inline const std::vector<BandThickness>& bandThicknesses() {
    static const std::vector<BandThickness> thicknesses{
        {"0_5", 0.5, true},      {"5", 5, true},
        {"12", 12, true},        {"20", 20, true},
        {"40", 40, true},        {"500", 500, false},
        {"1e5", 1e5, false},     {"1e9", 1e9, false},
        {"1e15", 1e15, false},   {"1_7e308", 1.7e308, false},
        {"Negative", -5, false},
    };
    return thicknesses;
}

namespace band_table_detail {

// A one-bit picture of w x h pixels, ink where `ink(x, y)`, written a byte
// at a time so that the largest ones are made quickly.
inline QImage monoPicture(int w, int h, const std::function<bool(int, int)>& ink) {
    QImage image = raster::makeMonoImage(w, h);
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < w; ++x)
            if (ink(x, y)) line[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    return image;
}

} // namespace band_table_detail

// The pattern pictures: one pixel, the built-in band pattern, 400 x 400
// scattered ink, 1 x 65535, the tallest an underline picture can be
// (1 x 3,749,984), the widest the reader takes (67,108,864 x 1) and 8192 x 8192.
inline const std::vector<const char*>& bandPictureNames() {
    static const std::vector<const char*> names{"OnePixel", "BuiltIn", "Scattered400", "Tall65535",
                                                "Tallest",  "Widest",  "Square8192"};
    return names;
}

inline const QImage& bandPicture(const std::string& name) {
    using band_table_detail::monoPicture;
    static std::map<std::string, QImage> made;
    QImage& picture = made[name];
    if (!picture.isNull()) return picture;
    if (name == "OnePixel") picture = monoPicture(1, 1, [](int, int) { return true; });
    if (name == "BuiltIn") picture = builtinBandPattern();
    if (name == "Scattered400")
        picture = monoPicture(400, 400, [](int x, int y) {
            uint32_t v = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
            v ^= v >> 13;
            v *= 0x5bd1e995u;
            return (v ^ (v >> 15)) % 10 < 3;
        });
    if (name == "Tall65535")
        picture = monoPicture(1, 65535, [](int, int y) { return (y / 97) % 3 == 0; });
    if (name == "Tallest")
        picture = monoPicture(1, 3749984, [](int, int y) { return (y / 997) % 3 == 0; });
    if (name == "Widest")
        picture = monoPicture(67108864, 1, [](int x, int) { return (x / 4099) % 3 == 0; });
    if (name == "Square8192")
        picture = monoPicture(8192, 8192, [](int x, int y) {
            return ((x / 64) + (y / 64)) % 2 == 0 && (x * 7 + y * 3) % 5 != 0;
        });
    return picture;
}

// The bands a row draws.
enum class BandKind { Frame, Underline, Both, FiftyRings };

inline const char* bandKindName(BandKind kind) {
    switch (kind) {
    case BandKind::Frame:
        return "Frame";
    case BandKind::Underline:
        return "Underline";
    case BandKind::Both:
        return "Both";
    case BandKind::FiftyRings:
        return "FiftyRings";
    }
    return "";
}

constexpr int32_t kTablePictureCount = 40;

// The row's design: its outline, and the frame and ring underlines drawn from
// `picture`, `thickness` mm, 40 pictures. A ring's bottom margin takes back the
// thickness of its underline, so that each is drawn however thick: outside the
// outline, at the depth the empty rings before it leave.
inline void placeBandRow(SealState& s, const BandOutline& outline, double thickness,
                         const QImage& picture, BandKind kind) {
    outline.place(s);
    s.centrePicShown = {};
    const TBandStyle style{thickness, kTablePictureCount, outline.even, outline.perSide};
    if (kind == BandKind::Frame || kind == BandKind::Both) {
        s.controls.pictureFrame = true;
        s.frameStyle = style;
        s.controls.framePattern = picture;
    }
    if (kind == BandKind::Frame) return;
    const int rings = kind == BandKind::FiftyRings ? kRingCount : 1;
    RichText texts;
    texts.paragraphs.resize(static_cast<size_t>(rings));
    s.controls.upperText = texts;
    for (int n = 1; n <= rings; ++n) {
        TTextRing& ring = s.textRings[static_cast<size_t>(n)];
        ring.underlineFromPictures = true;
        ring.underline = style;
        ring.marginBottom = -thickness;
        s.underlinePictures[static_cast<size_t>(n)] = picture;
    }
}

} // namespace morvi::testing_support
