#pragma once
// What the picture bands of one rendering share: the ink of each pattern
// picture, read once however many bands show it, and the pixels of the bands
// drawn so far, so that a band drawn again alike (fifty rings underlined the
// same way) is painted without being walked again.
#include "render/band_mask.h"
#include "render/pattern_ink.h"

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvi::bands {

// Everything a band's pixels follow from: its kind, the bitmap's size, the
// pattern picture, and the corners, counts and spans of its cells.
using BandKey = std::vector<int64_t>;

// A pattern's ink and a number that names its content within a rendering:
// two pictures of the same pixels get the same number.
struct PatternRef {
    const PatternInk* ink = nullptr;
    int64_t id = 0;
};

class BandCache {
  public:
    // The ink of `picture`, read when it is first asked for.
    PatternRef pattern(const QImage& picture);
    // The pixels of a band drawn before with this key, or null.
    const BandMask* mask(const BandKey& key) const;
    void keep(BandKey key, BandMask mask);
    // Whether a band with this key was walked lately (the last few bands);
    // notes it as walked now.
    bool walkedLately(const BandKey& key);
    // Forgets everything: at the start and the end of a rendering.
    void clear();

  private:
    struct Pattern {
        qint64 key = 0;
        int width = 0, height = 0;
        std::shared_ptr<const PatternInk> ink;
        int64_t id = 0;
    };
    int64_t lastId_ = 0;
    std::vector<Pattern> patterns_;
    struct Drawn {
        BandKey key;
        BandMask mask;
    };
    std::vector<Drawn> drawn_;    // the latest last
    std::vector<BandKey> walked_; // the latest last
};

} // namespace morvi::bands
