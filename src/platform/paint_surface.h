#pragma once

#include "platform/clip.h"
#include "platform/services.h"

namespace brindova {

// A vector drawing surface inside a clip (finger paint, a mask's strokes): a picture shown over `box` of
// the holder's coordinates, `pixelsPerUnit` pixels to a unit, painted through the stage's Painter.
// Every change redraws the screen. It lives no longer than its holder.
class PaintSurface {
public:
    PaintSurface(Clip& holder, Rect box, double pixelsPerUnit);

    // Coordinates and widths are in the holder's units.
    void line(Point from, Point to, double width, Paint paint);
    void fillRect(const Rect& rect, Paint paint);
    void clear();
    [[nodiscard]] const PicturePtr& picture() const { return picture_; }

private:
    void changed();
    Clip& holder_;
    PicturePtr picture_;
    Affine toPixels_;
};

}  // namespace brindova
