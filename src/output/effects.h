#pragma once
// The whole-bitmap effects on the final seal bitmap: rotation (optionally with
// a smeared trail), negative and mirror. Pure functions on the bitmap: the
// undo wrapper (FinishingCommands) and tests call them directly.
//
// The bitmap is the final seal bitmap: square, Format_RGB16 (another format
// is converted to it first). White (0xFFFF stored) is the background and is
// recognised by exact comparison. Each effect reports its progress per visited
// pixel and leaves the status bar showing its last percentage.
#include "output/progress.h"
#include "platform/random.h"

#include <QImage>
#include <cstdint>

namespace morvi {

// Turns the seal by angleDeg whole degrees (clamped to -360..360; 0 leaves the
// bitmap as it is) about the centre pixel (N div 2, N div 2); with y pointing
// down a positive angle turns clockwise on the screen. Every ink pixel (x, y)
// of a copy is placed at (Round((x - c) cos t - (y - c) sin t) + c,
// Round((y - c) cos t + (x - c) sin t) + c), halves to even, and also one
// pixel to the right of there when its right neighbour in the copy has the
// same colour, which closes the gaps a rotation tears. Places outside the
// bitmap are dropped; everything else becomes white.
//
// smear: each ink pixel is also placed at the angles between, 1 .. angle (or
// -1 .. angle), at the angle k when Random(1000) < 1000 (k / angle)^4: the full
// rotation always, nearer angles more rarely (k = angle / 2: 63 in 1000).
// Pixels are visited column by column, top to bottom, and the random draws
// follow that order. Status: "Поворот печати: " + percentage.
void rotateSeal(QImage& bitmap, int32_t angleDeg, bool smear, RandomGenerator& random,
                Progress& progress);

// Each pixel (R, G, B) becomes (255 - R, 255 - G, 255 - B), the white background
// included. Applied twice it gives the picture back. Status: "Негатив: ".
void negativeSeal(QImage& bitmap, Progress& progress);

// Exchanges the columns b and W - b for b = 1 .. W div 2: the axis is the line
// x = W / 2, column 0 keeps its pixels, and for an even W the column W / 2 stays.
// Applied twice it gives the picture back. Status: "Зеркало: ".
void mirrorSeal(QImage& bitmap, Progress& progress);

} // namespace morvi
