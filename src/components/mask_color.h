#pragma once

#include "components/drawing_class.h"
#include "platform/clip.h"

namespace brindova {

// A mask picture (`pShape`, origin at its top-left) that shows only where the finger has painted, with
// soft edges, and whole after `completeDraw`. The paint itself never shows.
class MaskColor : public Clip {
public:
    explicit MaskColor(const ClipInit& init);

    static constexpr double kThickness = 50;
    static constexpr std::uint32_t kEraserColor = 0xFF0000;

    [[nodiscard]] Clip& pShape() const { return pShape_; }
    [[nodiscard]] Clip& eraser() const { return eraser_; }
    [[nodiscard]] DrawingClass& drawingC() { return drawingC_; }

    void startDraw() { drawingC_.start(); }
    void stopDraw() { drawingC_.stop(); }
    void clearDraw() { drawingC_.reset(); }
    void completeDraw();

private:
    Clip& pShape_;
    Clip& eraser_;
    DrawingClass drawingC_;
};

}  // namespace brindova
