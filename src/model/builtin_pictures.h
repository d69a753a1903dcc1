#pragma once
// The two pictures built into the program, both one bit per pixel with the
// palette (entry 0 white, entry 1 black).
#include <QImage>

namespace morvi {

// A one-bit image of the given size, all white, with the palette above.
QImage makeMonoImage(int width, int height);

// The band pattern: 50 x 20, a black upward triangle on white whose base is the
// whole bottom row and whose apex is the middle of the top row.
QImage builtinBandPattern();

// The coat of arms used when no "rusgerb.bmp" is found: 125 x 125, a shield
// bearing a five-pointed star, black on white.
QImage builtinCoatOfArms();

} // namespace morvi
