/*
 * Bounds how far neighbouring rays drift apart, using a segment tree of minima and maxima over
 * their steps. The first range query builds the tree from the edge and normal arrays and later
 * ones reuse it. A query's joined extremes then go to the variation bound, which needs no tree and
 * works for any row.
 */
#include "render/ray_fan.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace morvi::bands {

RayFan::RayFan(std::vector<QPointF> edges, std::vector<QPointF> inward)
    : edges_(std::move(edges)), inward_(std::move(inward)) {}

void RayFan::buildTree() const {
    // Rounds the leaf count up to a power of two: 6 rays give 5 steps and 8 leaves.
    const size_t steps = edges_.size() > 1 ? edges_.size() - 1 : 0;
    while (leaves_ < std::max<size_t>(steps, 1)) leaves_ *= 2;
    constexpr double kNone = 0;
    tree_.assign(2 * leaves_, Steps{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone});
    for (size_t k = 0; k < steps; ++k) {
        const QPointF e = edges_[k + 1] - edges_[k], n = inward_[k + 1] - inward_[k];
        // A leaf holds one step, so its low and high are equal.
        tree_[leaves_ + k] = {e.x(), e.x(), n.x(), n.x(), e.y(), e.y(), n.y(), n.y()};
    }
    // Runs downwards so that both children are ready before their parent; node 0 stays unused.
    for (size_t i = leaves_ - 1; i >= 1; --i) tree_[i] = join(tree_[2 * i], tree_[2 * i + 1]);
}

RayFan::Steps RayFan::join(const Steps& a, const Steps& b) {
    return {std::min(a.edgeLowX, b.edgeLowX),     std::max(a.edgeHighX, b.edgeHighX),
            std::min(a.normalLowX, b.normalLowX), std::max(a.normalHighX, b.normalHighX),
            std::min(a.edgeLowY, b.edgeLowY),     std::max(a.edgeHighY, b.edgeHighY),
            std::min(a.normalLowY, b.normalLowY), std::max(a.normalHighY, b.normalHighY)};
}

RayFan::Steps RayFan::steps(int64_t from, int64_t to) const {
    // This first call writes mutable members despite the const, so threads sharing a fan must not
    // race on it.
    if (tree_.empty()) buildTree();
    // Steps from..to - 1, joined up the tree.
    size_t lo = leaves_ + static_cast<size_t>(from), hi = leaves_ + static_cast<size_t>(to);
    // Expects from < to. Joining this leaf again below changes nothing, as minima and maxima
    // ignore repeats.
    Steps s = tree_[lo];
    for (; lo < hi; lo /= 2, hi /= 2) {
        // With 8 leaves, steps(1, 4) starts at lo 9, hi 12: it joins leaf 9, then node 5 covering
        // leaves 10 and 11. Padding leaves past `to` are not touched.
        if (lo & 1) s = join(s, tree_[lo++]);
        if (hi & 1) s = join(s, tree_[--hi]);
    }
    return s;
}

QPointF RayFan::variation(const Steps& s, int64_t count, int64_t r) {
    // A step of a point is the edge's step plus r times the normal's: at its
    // largest, in size, at a corner of the range of the two.
    const double row = double(r);
    const auto largest = [row](double eLow, double eHigh, double nLow, double nHigh) {
        return std::max({std::abs(eLow + row * nLow), std::abs(eLow + row * nHigh),
                         std::abs(eHigh + row * nLow), std::abs(eHigh + row * nHigh)});
    };
    const double steps = double(count);
    // Edge steps 0.1 to 0.2 and normal steps -0.01 to 0 at row 10 give at most 0.2 a step, so 1
    // over 5 steps.
    return {steps * largest(s.edgeLowX, s.edgeHighX, s.normalLowX, s.normalHighX),
            steps * largest(s.edgeLowY, s.edgeHighY, s.normalLowY, s.normalHighY)};
}

} // namespace morvi::bands
