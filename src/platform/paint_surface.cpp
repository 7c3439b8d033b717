/*
 * Gives a clip a picture to be painted on, has the stage's painter draw into it, and marks the
 * stage dirty after each stroke, fill or clear.
 */
#include "platform/paint_surface.h"

#include <cmath>

#include "platform/stage.h"

namespace brindova {

// The size is rounded up to whole pixels, at least 1 by 1. toPixels_ moves the box's corner to
// pixel 0: with x0 = -10 at 2 pixels a unit, -10 * 2 + 20 = 0.
PaintSurface::PaintSurface(Clip& holder, Rect box, double pixelsPerUnit)
    : holder_(holder),
      picture_(std::make_shared<Picture>(std::max(1, static_cast<int>(std::ceil(box.width() * pixelsPerUnit))),
                                         std::max(1, static_cast<int>(std::ceil(box.height() * pixelsPerUnit))))),
      toPixels_{pixelsPerUnit, 0, 0, pixelsPerUnit, -box.x0 * pixelsPerUnit, -box.y0 * pixelsPerUnit} {
    // A new Picture is all zeros, which is transparent.
    picture_->blank = true;
    holder_.setPicture(picture_, box);
}

void PaintSurface::line(Point from, Point to, double width, Paint paint) {
    holder_.stage().services().painter.line(*picture_, toPixels_, from, to, width, paint);
    changed();
}

void PaintSurface::fillRect(const Rect& rect, Paint paint) {
    holder_.stage().services().painter.fillRect(*picture_, toPixels_, rect, paint);
    changed();
}

void PaintSurface::clear() {
    holder_.stage().services().painter.clear(*picture_);
    changed();
}

void PaintSurface::changed() { holder_.stage().markDirty(); }

}  // namespace brindova
