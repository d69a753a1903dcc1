#pragma once
// The two pictures built into the program, both one bit per pixel with the
// palette (entry 0 white, entry 1 black).
#include "platform/raster.h"

#include <QImage>

namespace morvi {

// Masks are made by the raster module; the name stays reachable here for the
// code that builds masks alongside these pictures.
using raster::makeMonoImage;

// The band pattern: 50 x 20, a black upward triangle on white whose base is the
// whole bottom row and whose apex is the middle of the top row.
QImage builtinBandPattern();

// The coat of arms used when no "rusgerb.bmp" is found: 125 x 125, a shield
// bearing a five-pointed star, black on white.
QImage builtinCoatOfArms();

} // namespace morvi
