#pragma once
// The final seal as a PNG picture, written quickly: a seal has few colours
// (ink, paper and the shades between), which a palette holds exactly and a
// fast compression level packs about as small as the slowest.
#include <QByteArray>
#include <QImage>

namespace morvi {

// Lossless: the picture decodes to the very colours of seal's pixels. Two
// colours give a 1-bit picture, up to 256 an 8-bit palette, more 24-bit
// colour; it keeps seal's dots per metre. Empty for a null image.
QByteArray encodeSealPng(const QImage& seal);

} // namespace morvi
