/*
 * Draws lines and rectangles with cairo straight into a Picture's own pixels. Each shape works out
 * the pixel area it may reach and passes it, with a drawing function, to paintOn(), which sets up
 * the transform and colour, runs the function and then reports the area through touch(). Clearing
 * needs no cairo and writes the pixels directly.
 */
#include "platform/desktop/painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace brindova {

namespace {

// The pixels a stroke of `width` along from..to can reach, its round ends and soft edge included.
Rect strokeArea(const Affine& toPixels, Point from, Point to, double width) {
    const double scale = std::max(std::hypot(toPixels.a, toPixels.b), std::hypot(toPixels.c, toPixels.d));
    // Half the stroke in pixels, plus a margin of 2. With x scaled by 2 and y by 3, a width of 4
    // gives 4 * 3 / 2 + 2 = 8.
    const double r = width * scale / 2 + 2;
    Rect area;
    area.join(toPixels.apply(from));
    area.join(toPixels.apply(to));
    return Rect{area.x0 - r, area.y0 - r, area.x1 + r, area.y1 + r};
}

// Runs `draw` on a cairo context over the picture's pixels, in the coordinates `toPixels` maps from;
// `area` holds every pixel it may touch.
void paintOn(Picture& picture, const Affine& toPixels, Paint paint, const Rect& area,
             const std::function<void(cairo_t*)>& draw) {
    if (picture.width <= 0 || picture.height <= 0) return;
    // The surface borrows the pixels and copies nothing, so the picture must not resize them while
    // it exists.
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.pixels.data()), CAIRO_FORMAT_ARGB32,
                                            picture.width, picture.height, picture.width * 4);
    cairo_t* cr = cairo_create(surface);
    const cairo_matrix_t m{toPixels.a, toPixels.b, toPixels.c, toPixels.d, toPixels.tx, toPixels.ty};
    cairo_set_matrix(cr, &m);
    // Cairo takes each channel from 0 to 1: 0xFF8000 becomes 1, about 0.5 and 0.
    cairo_set_source_rgba(cr, ((paint.rgb >> 16) & 0xFF) / 255.0, ((paint.rgb >> 8) & 0xFF) / 255.0,
                          (paint.rgb & 0xFF) / 255.0, std::clamp(paint.alpha, 0.0, 1.0));
    draw(cr);
    cairo_destroy(cr);
    // Finishing writes out any pending drawing and ends cairo's use of the borrowed pixels before
    // touch() reports the change.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    picture.touch(area);
}

}  // namespace

void CairoPainter::line(Picture& picture, const Affine& toPixels, Point from, Point to, double width, Paint paint) {
    paintOn(picture, toPixels, paint, strokeArea(toPixels, from, to, width), [&](cairo_t* cr) {
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, to.x, to.y);
        cairo_stroke(cr);
    });
}

void CairoPainter::fillRect(Picture& picture, const Affine& toPixels, const Rect& rect, Paint paint) {
    if (rect.empty()) return;
    const Rect area = toPixels.apply(rect);
    // One pixel more on each side, for the soft edge where the rectangle ends between pixels.
    paintOn(picture, toPixels, paint, Rect{area.x0 - 1, area.y0 - 1, area.x1 + 1, area.y1 + 1}, [&](cairo_t* cr) {
        cairo_rectangle(cr, rect.x0, rect.y0, rect.width(), rect.height());
        cairo_fill(cr);
    });
}

void CairoPainter::clear(Picture& picture) {
    // Zero is a fully transparent pixel in this format.
    std::fill(picture.pixels.begin(), picture.pixels.end(), 0u);
    picture.touch();
    picture.blank = true;
}

}  // namespace brindova
