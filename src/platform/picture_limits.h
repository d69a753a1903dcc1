#pragma once
// The largest picture read from a file, in any format: width x height x 4 bytes
// stays within 256 MiB, and a picture the BMP reader would refuse could be
// loaded but not saved in a parameter file that reads back.
#include <cstdint>

namespace morvi {

constexpr int64_t kMaxPicturePixels = int64_t(64) * 1024 * 1024;

} // namespace morvi
