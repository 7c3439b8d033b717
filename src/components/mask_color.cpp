/*
 * Painted strokes land in an empty clip that masks the picture, so the picture appears only where
 * paint has gone.
 */
#include "components/mask_color.h"

#include "platform/stage.h"

namespace brindova {
namespace {

Clip& makeEraser(Clip& mask, Clip& pShape) {
    Clip& eraser = mask.addChild(mask.stage().buildEmpty());
    eraser.setName("eraser");
    eraser.setPosition(pShape.x(), pShape.y());
    pShape.setMask(&eraser);
    return eraser;
}

// The picture's own box, in the eraser's coordinates (which start at the picture's top-left).
Rect shapeBox(const Clip& mask, const Clip& pShape) {
    const Rect r = pShape.boundsIn(&mask);
    // A picture at x 40 spanning 40 to 240 in the mask gives 0 to 200 here.
    return Rect{r.x0 - pShape.x(), r.y0 - pShape.y(), r.x1 - pShape.x(), r.y1 - pShape.y()};
}

}  // namespace

// Initialisation follows declaration order: the eraser needs pShape_, and drawingC_ needs both.
MaskColor::MaskColor(const ClipInit& init)
    : Clip(init), pShape_(need("pShape")), eraser_(makeEraser(*this, pShape_)),
      drawingC_(eraser_, kEraserColor, kThickness, shapeBox(*this, pShape_)) {}

void MaskColor::completeDraw() {
    const Rect r = pShape_.boundsIn(this);
    drawingC_.completeDraw(r.x1 - pShape_.x(), r.y1 - pShape_.y());
}

}  // namespace brindova
