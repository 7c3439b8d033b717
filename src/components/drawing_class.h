#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/clip.h"
#include "platform/paint_surface.h"
#include "platform/stage.h"
#include "platform/tick_check.h"

namespace brindova {

// Finger paint: while `activated`, a press starts a thick round line that follows the pointer, one
// segment a tick, into a paint layer laid on top of `pointer`; a release ends it. Strokes add up until
// `reset`. The layer is one picture, so a long painting costs no more to draw than a short one.
class DrawingClass {
public:
    // `area` is where paint can go, in the pointer clip's coordinates. `eventObject` is where presses
    // and releases are heard; none means anywhere on the screen. A thickness of 0 or less is 50.
    DrawingClass(Clip& pointer, std::uint32_t color, double thickness, Rect area, Clip* eventObject = nullptr);
    DrawingClass(const DrawingClass&) = delete;
    DrawingClass& operator=(const DrawingClass&) = delete;

    static constexpr double kDefaultThickness = 50;

    std::uint32_t drawColor;  // the colour of the next stroke
    double sizeB;

    [[nodiscard]] bool activated() const { return activated_; }
    [[nodiscard]] bool stroking() const { return stroke_.running(); }
    [[nodiscard]] Clip& drawLine() const { return drawLine_; }
    [[nodiscard]] const PaintSurface& surface() const { return surface_; }

    void start();
    // Stops listening for presses and ends any stroke under way.
    void stop();
    // Clears all paint and the stroke's line settings.
    void reset();
    // Paint over the whole of (0, 0, width, height) of the pointer clip.
    void completeDraw(double width, double height);

private:
    struct Line {
        double width;
        Paint paint;
    };
    void onPress();
    void onRelease();
    void onStrokeTick();
    void endStroke();
    [[nodiscard]] Point pointerHere() const;

    Stage& stage_;
    Clip& pointer_;
    Clip& drawLine_;
    PaintSurface surface_;
    bool activated_ = false;
    std::optional<Line> line_;
    Point pen_;
    // The pen following the pointer, a segment a tick, from a press to its release.
    TickCheck stroke_;
    // The layer's handlers outlive nothing: they check this before they touch the layer.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace brindova
