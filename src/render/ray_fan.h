#pragma once
// The rays of the ellipse band: ray k starts at its edge point e(k) and runs
// inwards along its unit normal n(k); the band's row r crosses it at the point
// e(k) + r n(k), rounded to a pixel. Neighbouring rays of a band around a small
// ellipse, or of one thousands of times the bitmap, may land on the same pixels
// for thousands of rays at a time; RayFan says, without looking at every ray in
// between, whether a stretch of rays keeps its points in one pixel (or beyond
// one side of the bitmap) at a given row.
#include "platform/rounding.h"

#include <QPoint>
#include <QPointF>
#include <bit>
#include <cstdint>
#include <vector>

namespace morvi::bands {

class RayFan {
  public:
    // Rays 0..edges.size() - 1; `inward` as long as `edges`.
    RayFan(std::vector<QPointF> edges, std::vector<QPointF> inward);

    int64_t size() const { return static_cast<int64_t>(edges_.size()); }
    QPointF edge(int64_t k) const { return edges_[static_cast<size_t>(k)]; }
    QPointF inward(int64_t k) const { return inward_[static_cast<size_t>(k)]; }

    // The exact point of ray k at row r, as the band computes it.
    QPointF exact(int64_t k, int64_t r) const { return edge(k) + double(r) * inward(k); }
    // That point rounded to a pixel, halves to even, saturated.
    static QPoint pixel(QPointF p) { return QPoint(rounded(p.x()), rounded(p.y())); }
    QPoint point(int64_t k, int64_t r) const { return pixel(exact(k, r)); }

    // The steps between neighbouring rays of a stretch, at their least and
    // most: of the edge points and of the normals, along x and along y.
    struct Steps {
        double edgeLowX, edgeHighX, normalLowX, normalHighX;
        double edgeLowY, edgeHighY, normalLowY, normalHighY;
    };
    // Those of the rays from..to.
    Steps steps(int64_t from, int64_t to) const;
    // A bound on how far the points of the `count` + 1 rays of a stretch with
    // these steps move along x and along y at row r, from one ray to the next,
    // added up: their total variation. Any point between lies within that of
    // the two ends' points.
    static QPointF variation(const Steps& steps, int64_t count, int64_t r);

  private:
    static int32_t rounded(double v) {
        if (v > -2147483648.0 && v < 2147483647.0) return roundHalfEvenFast(v);
        return roundHalfEvenClamped(v);
    }
    static Steps join(const Steps& a, const Steps& b);
    void buildTree() const;

    std::vector<QPointF> edges_, inward_;
    // A tree over the steps 0..size() - 2 (step k between rays k and k + 1):
    // leaves from `leaves_` on, each node joining its two children.
    // Built when first asked for: most bands never need it.
    mutable size_t leaves_ = 1;
    mutable std::vector<Steps> tree_;
};

} // namespace morvi::bands
