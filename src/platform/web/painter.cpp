/*
 * Paints strokes and rectangles straight into a picture's 32-bit premultiplied pixels. Each shape
 * works out a bounding area in pixels and a coverage function; one shared loop clips the area to
 * the picture, asks for the coverage at each pixel's centre and blends the paint in. The rectangle
 * that loop returns is then passed to the picture's touch, so a change to the pixels has to be
 * followed by that call.
 */
#include <algorithm>
#include <cmath>

#include "platform/web/web_backend.h"

namespace brindova {

namespace {

// Paint over one premultiplied pixel with `coverage` (0..1) of the paint's opacity.
inline void over(std::uint32_t& pixel, Paint paint, double coverage) {
    // Out-of-range opacity or coverage is clamped, so `keep` below stays within 0..1.
    const double a = std::clamp(paint.alpha, 0.0, 1.0) * std::clamp(coverage, 0.0, 1.0);
    if (a <= 0) return;
    const double keep = 1 - a;
    auto channel = [&](int shift, double value) {
        const double under = static_cast<double>((pixel >> shift) & 0xFF);
        // Half-opaque white over an empty pixel gives 1 * 0.5 * 255 + 0 = 127.5, rounded to 128 in
        // all four channels. Colour is multiplied by `a` just as alpha is, which keeps the pixel
        // premultiplied.
        return static_cast<std::uint32_t>(std::lround(std::clamp(value * a * 255 + under * keep, 0.0, 255.0))) << shift;
    };
    pixel = channel(24, 1) | channel(16, ((paint.rgb >> 16) & 0xFF) / 255.0) | channel(8, ((paint.rgb >> 8) & 0xFF) / 255.0) |
            channel(0, (paint.rgb & 0xFF) / 255.0);
}

// Calls `cover(x + 0.5, y + 0.5)` for every pixel of `area` within the picture and paints what it gives.
template <typename Cover>
Rect paintArea(Picture& picture, const Rect& area, Paint paint, Cover cover) {
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x0))), y0 = std::max(0, static_cast<int>(std::floor(area.y0)));
    // For an area outside the picture this can fall below x0; the loops then do nothing.
    const int x1 = std::min(picture.width, static_cast<int>(std::ceil(area.x1)));
    const int y1 = std::min(picture.height, static_cast<int>(std::ceil(area.y1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const double c = cover(x + 0.5, y + 0.5);
            if (c > 0) over(picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)], paint, c);
        }
    // The max keeps the rectangle from turning inside out, so a shape off the picture gives an
    // empty one.
    return Rect{static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(std::max(x0, x1)), static_cast<double>(std::max(y0, y1))};
}

}  // namespace

void WebPainter::line(Picture& picture, const Affine& toPixels, Point from, Point to, double width, Paint paint) {
    if (picture.width <= 0 || picture.height <= 0) return;
    // Under uneven scaling the larger axis sets the width, so the stroke stays round and equally
    // thick in every direction.
    const double scale = std::max(std::hypot(toPixels.a, toPixels.b), std::hypot(toPixels.c, toPixels.d));
    const Point a = toPixels.apply(from), b = toPixels.apply(to);
    const double r = width * scale / 2;
    // The extra pixel on each side leaves room for the soft edge, which reaches half a pixel past
    // `r`.
    const Rect area{std::min(a.x, b.x) - r - 1, std::min(a.y, b.y) - r - 1, std::max(a.x, b.x) + r + 1, std::max(a.y, b.y) + r + 1};
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // A capsule: the distance to the segment against the half width, a pixel of soft edge.
    const Rect touched = paintArea(picture, area, paint, [&](double x, double y) {
        // `t` is the nearest place on the segment, 0 at `a` and 1 at `b`; clamping it rounds the
        // ends. A stroke of no length keeps t at 0 and paints a dot.
        double t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double d = std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
        // With r = 2, a centre 1.5 away is fully covered, one 2 away half and one 2.5 away not at
        // all.
        return r + 0.5 - d;
    });
    picture.touch(touched);
}

void WebPainter::fillRect(Picture& picture, const Affine& toPixels, const Rect& rect, Paint paint) {
    if (rect.empty() || picture.width <= 0 || picture.height <= 0) return;
    const Rect area = toPixels.apply(rect);
    const Affine back = toPixels.inverse();
    // How far a step of one pixel reaches in the rectangle's own units, used to turn distances
    // there back into pixels.
    const double sx = std::hypot(back.a, back.b), sy = std::hypot(back.c, back.d);
    // Coverage of a pixel: how far inside each edge its centre is, in pixels, clamped to one pixel.
    const Rect touched = paintArea(picture, Rect{area.x0 - 1, area.y0 - 1, area.x1 + 1, area.y1 + 1}, paint, [&](double x, double y) {
        const Point p = back.apply(Point{x, y});
        // At two pixels a unit sx is 0.5, so a centre 0.1 units inside gets 0.1 / 0.5 + 0.5 = 0.7.
        // The floor of 1e-9 avoids dividing by zero.
        const double cx = std::min(p.x - rect.x0, rect.x1 - p.x) / std::max(sx, 1e-9) + 0.5;
        const double cy = std::min(p.y - rect.y0, rect.y1 - p.y) / std::max(sy, 1e-9) + 0.5;
        return std::clamp(cx, 0.0, 1.0) * std::clamp(cy, 0.0, 1.0);
    });
    picture.touch(touched);
}

void WebPainter::clear(Picture& picture) {
    std::fill(picture.pixels.begin(), picture.pixels.end(), 0u);
    picture.touch();
    picture.blank = true;
}

}  // namespace brindova
