#pragma once

#include "platform/services.h"

namespace brindova {

// Finger paint and fills drawn with cairo straight into the picture's premultiplied pixels.
class CairoPainter : public Painter {
public:
    void line(Picture& picture, const Affine& toPixels, Point from, Point to, double width, Paint paint) override;
    void fillRect(Picture& picture, const Affine& toPixels, const Rect& rect, Paint paint) override;
    void clear(Picture& picture) override;
};

}  // namespace brindova
