/*
 * Plane geometry in doubles: points, boxes that grow by joining, and affine transforms that
 * compose, invert and carry points or boxes along. A box is carried by transforming its corners
 * and joining the results into an empty one.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace brindova {

struct Point {
    double x = 0;
    double y = 0;
};

// An axis-aligned box; empty when x0 > x1.
struct Rect {
    // The defaults are deliberately inverted, so a new box is empty and the first join replaces it
    // whole; zeros would make it a box holding the origin.
    double x0 = 1;
    double y0 = 1;
    double x1 = 0;
    double y1 = 0;

    [[nodiscard]] bool empty() const { return x0 > x1 || y0 > y1; }
    [[nodiscard]] double width() const { return empty() ? 0 : x1 - x0; }
    [[nodiscard]] double height() const { return empty() ? 0 : y1 - y0; }
    [[nodiscard]] Point centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    [[nodiscard]] bool contains(Point p) const { return !empty() && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    [[nodiscard]] bool overlaps(const Rect& o) const {
        // Edges count as inside, so boxes that merely touch overlap, and a box made from a single
        // point can overlap too.
        return !empty() && !o.empty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
    }
    void join(const Rect& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
    void join(Point p) { join(Rect{p.x, p.y, p.x, p.y}); }
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine placement(double x, double y, double scaleX, double scaleY, double rotationDegrees) {
        const double r = rotationDegrees * M_PI / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        // Scales first, then rotates, then moves: with scaleX 2 and 90 degrees, the point (1, 0)
        // lands at (x, y + 2).
        return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    }
    // This transform applied after `inner`.
    [[nodiscard]] Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b,   b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,   b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    [[nodiscard]] Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    [[nodiscard]] double determinant() const { return a * d - b * c; }
    // The inverse; a degenerate transform (a zero scale) inverts to one that maps everything far away.
    [[nodiscard]] Affine inverse() const {
        const double det = determinant();
        if (std::abs(det) < 1e-12) return {0, 0, 0, 0, 1e12, 1e12};
        // The translation is undone through the inverted matrix: for scale 2 and tx 10, a becomes
        // 0.5 and tx becomes -5, so 14 maps back to 2.
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    // The box of `r` carried through this transform.
    [[nodiscard]] Rect apply(const Rect& r) const {
        // An empty box must stay empty; joining its transformed corners would turn it into a real
        // one.
        if (r.empty()) return r;
        Rect out;
        // All four corners are needed, as a rotation can make any of them the extreme one.
        out.join(apply(Point{r.x0, r.y0}));
        out.join(apply(Point{r.x1, r.y0}));
        out.join(apply(Point{r.x0, r.y1}));
        out.join(apply(Point{r.x1, r.y1}));
        return out;
    }
};

}  // namespace brindova
