#pragma once
// The correction lines that make one side of the final seal bitmap look less
// perfect, as a pressed imprint does, and the flood fill of the viewer. Pure
// functions on the bitmap (Format_RGB16, white the background): the undo
// wrapper (FinishingCommands) and tests call them directly.
//
// A correction line runs between two random points that start on the bitmap's
// edges and are then pulled toward a target, so the lines crowd there. In the
// mode blur each line is a smear line (ink dragged past every edge of ink it
// crosses); otherwise a white line, a thin gap in the ink.
#include "output/progress.h"
#include "platform/colour.h"
#include "platform/random.h"

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <span>

namespace morvi {

// One end of a correction line toward the target (tx, ty) in a bitmap whose
// last column and row are maxX and maxY (getcpoint). Random draws, in this
// order: side := Random(40) div 10 until that edge does not hold the target
// (0 top y = 0, 1 bottom y = maxY, 2 left x = 0, 3 right x = maxX); the
// position along that edge, Random(maxX + 1) or Random(maxY + 1); then
// x += Round(sqrt(Random(10000)) (tx - x) / 100) and the same for y, halves to
// even. The target may lie outside the bitmap, and so may the result. A 1 x 1
// bitmap whose target is its one pixel has no edge to start on: the target
// itself is returned, with no draw.
QPoint correctionEnd(int32_t tx, int32_t ty, int32_t maxX, int32_t maxY, RandomGenerator& random);

// The smear line (Lineit2) from (x1, y1) to (x2, y2), both ends included, drawn
// straight into the bitmap. The ends are first brought inside the bitmap; the
// walk (Bresenham) runs toward the larger x for flat lines and toward the
// larger y for steep ones. Where ink meets white in the walking direction the
// ink's colour is painted over the next `tolerance` pixels (the first white one
// and those after it, whatever their colour), pixels counting with the colour
// they had before. inkColour becomes the colour of the last ink so dragged
// (at the bitmap's 5-6-5 precision): the seal keeps painting with it.
void smearLine(QImage& bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tolerance,
               TColor& inkColour);

// Settings of a run of correction lines.
struct CorrectionLines {
    bool blur = true; // smear lines ("Размытие"), else white lines ("Неточность")
    int32_t tolerance = 3; // smear length in pixels ("Допуск")
};

// One correction line toward (tx, ty): two ends drawn by correctionEnd (first,
// then second), then a smear line or a white line between them (a white line
// leaves out its second end; pixels outside the bitmap are not drawn).
// inkColour: the seal's ink colour, which a smear line may change.
void correctionLine(QImage& bitmap, int32_t tx, int32_t ty, const CorrectionLines& lines,
                    TColor& inkColour, RandomGenerator& random);

// `count` correction lines toward (tx, ty), with the status "Размытие: " or
// "Неточность: " + (k * 100 div count) + "%" after line k.
void correctionToward(QImage& bitmap, int32_t tx, int32_t ty, int32_t count,
                      const CorrectionLines& lines, TColor& inkColour, RandomGenerator& random,
                      Progress& progress);

// `count` correction lines, each toward a point of `path` drawn by
// Random(path size), with the same status texts. An empty path draws nothing.
void correctionAlongPath(QImage& bitmap, std::span<const QPoint> path, int32_t count,
                         const CorrectionLines& lines, TColor& inkColour, RandomGenerator& random,
                         Progress& progress);

// The two targets of the automatic correction in a W x H bitmap: draws bx :=
// Random(3), by := Random(3) until (bx, by) is not the centre (1, 1); the blur
// goes toward ((W bx) div 2, (H by) div 2), the inaccuracy toward the opposite
// point ((W (2 - bx)) div 2, (H (2 - by)) div 2). The far targets are W and H
// themselves, one past the last column or row.
struct AutoCorrectionTargets {
    QPoint blur, inaccuracy;
};
AutoCorrectionTargets autoCorrectionTargets(int32_t w, int32_t h, RandomGenerator& random);

// Fills with `fill` the area of the colour found at (x, y) that is 4-connected
// to it ("Заливка"); diagonal neighbours do not connect. Iterative, so an area
// of any size is safe. Returns false, changing nothing, when (x, y) lies
// outside the bitmap.
bool floodFill(QImage& bitmap, int32_t x, int32_t y, TColor fill);

} // namespace morvi
