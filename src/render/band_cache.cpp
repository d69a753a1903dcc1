#include "render/band_cache.h"

#include <algorithm>
#include <utility>

namespace morvi::bands {

namespace {

// Bands kept for drawing again, and pattern pictures kept: the latest ones.
constexpr size_t kKeptBands = 2;
constexpr size_t kKeptPatterns = 2;

} // namespace

PatternRef BandCache::pattern(const QImage& picture) {
    // A picture's key changes whenever its pixels do.
    const auto same = [&](const Pattern& p) {
        return p.key == picture.cacheKey() && p.width == picture.width() &&
               p.height == picture.height();
    };
    const auto found = std::find_if(patterns_.begin(), patterns_.end(), same);
    if (found != patterns_.end()) return {found->ink.get(), found->id};
    auto ink = std::make_shared<const PatternInk>(picture);
    // Pictures read apart (each ring's from a design file) may hold the same pixels.
    int64_t id = ++lastId_;
    for (const Pattern& p : patterns_)
        if (*p.ink == *ink) id = p.id;
    if (patterns_.size() >= kKeptPatterns) patterns_.erase(patterns_.begin());
    patterns_.push_back(
        {picture.cacheKey(), picture.width(), picture.height(), std::move(ink), id});
    return {patterns_.back().ink.get(), id};
}

const BandMask* BandCache::mask(const BandKey& key) const {
    for (const Drawn& d : drawn_)
        if (d.key == key) return &d.mask;
    return nullptr;
}

void BandCache::keep(BandKey key, BandMask mask) {
    if (drawn_.size() >= kKeptBands) drawn_.erase(drawn_.begin());
    drawn_.push_back({std::move(key), std::move(mask)});
}

bool BandCache::walkedLately(const BandKey& key) {
    const bool walked = std::find(walked_.begin(), walked_.end(), key) != walked_.end();
    if (walked_.size() >= kKeptBands) walked_.erase(walked_.begin());
    walked_.push_back(key);
    return walked;
}

void BandCache::clear() {
    patterns_.clear();
    lastId_ = 0;
    drawn_.clear();
    walked_.clear();
}

} // namespace morvi::bands
