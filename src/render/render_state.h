#pragma once
// The renderer's working state: what the layer routines of one rendering share.
// Everything is zero at start-up and set again by every rendering; the parameter
// file stores finalRender, layoutRing, lowerTextPass and pathLength as last values,
// which a rendering hands back in its RenderResult.
#include "model/seal_state.h"
#include "model/stored_render_values.h"
#include "render/geometry.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace morvi {

// One laid-out character.
struct TSealChar {
    QByteArray fontName;   // at most 40 CP1251 characters
    uint8_t charset = 0;   // Windows charset code; 1 for a star glyph
    uint8_t character = 0; // one CP1251 byte
    bool underline = false;
    bool strikeOut = false;
    bool bold = false;
    bool italic = false;
    double sizeMm = 0; // cell height, mm
    TColor colour = 0; // 0 draws in the ink colour
};

// One point of a layout path.
struct TPathPoint {
    double angle = 0;    // radians
    double x = 0, y = 0; // mm
};

constexpr int kMaxChars = 1000;       // characters per paragraph run, tables 1..1000
constexpr int kMaxPathIndex = 100000; // pathPoints -1..100000

// finalRender, layoutRing, lowerTextPass and pathLength come from the base.
struct RenderState : StoredRenderValues {
    double depth = 0;      // mm from the outline towards the centre
    double depthLimit = 0; // mm
    int32_t centreXPx = 0;
    int32_t centreYPx = 0;
    int32_t canvasPx = 0;
    double inscribedRadius = 0; // mm, measured at the start of the rendering

    // pathPoints[-1 .. kMaxPathIndex]; element -1 and pathLast + 1 are wrap guards.
    // Use path(i) for index i.
    std::vector<TPathPoint> pathStorage = std::vector<TPathPoint>(kMaxPathIndex + 2);
    TPathPoint& path(int32_t i) { return pathStorage[static_cast<size_t>(i + 1)]; }
    const TPathPoint& path(int32_t i) const { return pathStorage[static_cast<size_t>(i + 1)]; }
    int32_t pathLast = 0;

    SideArray insetSides{};
    SideArray scratchSides{};

    int32_t progressTotal = 0;
    int32_t progressDone = 0;
    QString progressPrefix;

    bool sealCreated = false;
    TColor inverseBandColour = 0;
    QString calibratedFontName;
    double rotatedTextShift = 0;
    // The shifts measured so far in this rendering, by face (CP1251) and charset:
    // a face that comes back takes its shift from here instead of being drawn
    // and measured again.
    QHash<QPair<QByteArray, uint8_t>, double> measuredShifts;

    // Character tables, 1-based (element 0 unused).
    std::array<TSealChar, kMaxChars + 1> upperChars{};
    std::array<TSealChar, kMaxChars + 1> lowerChars{};
    std::array<TSealChar, kMaxChars + 1> workChars{};
    int32_t upperCount = 0;
    int32_t lowerCount = 0;
    int32_t workCount = 0;
};

} // namespace morvi
