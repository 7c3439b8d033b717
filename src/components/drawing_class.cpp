#include "components/drawing_class.h"

#include <algorithm>
#include <cmath>

#include "platform/stage.h"

namespace brindova {
namespace {

// The long side, in pixels, of the smallest paint layer.
constexpr double kZoomedPixels = 512;

Clip& addLayer(Clip& pointer) {
    Clip& layer = pointer.addChild(pointer.stage().buildEmpty());
    layer.setName("drawLine");
    // Paint is looked at, never touched: the finger goes through it to what lies below.
    layer.setTouchable(false);
    return layer;
}

// Paint at least as fine as the screen shows the canvas, and fine enough that a small clip (a nail)
// still looks smooth when a level shows it zoomed in.
double pixelsPerUnit(const Clip& pointer, const Rect& area) {
    const Point canvas = pointer.stage().canvasFit().scale;
    const double screen = std::max(canvas.x, canvas.y) * std::sqrt(std::abs(pointer.worldTransform().determinant()));
    const double longest = std::max(area.width(), area.height());
    return std::max({1.0, screen, longest > 0 ? kZoomedPixels / longest : 1.0});
}

}  // namespace

DrawingClass::DrawingClass(Clip& pointer, std::uint32_t color, double thickness, Rect area, Clip* eventObject)
    : drawColor(color), sizeB(thickness > 0 ? thickness : kDefaultThickness), stage_(pointer.stage()), pointer_(pointer),
      drawLine_(addLayer(pointer)), surface_(drawLine_, area, pixelsPerUnit(pointer, area)),
      stroke_(drawLine_, [this] { onStrokeTick(); }) {
    std::weak_ptr<bool> alive = alive_;
    auto press = [this, alive](PointerEvent&) {
        if (!alive.expired()) onPress();
    };
    auto release = [this, alive](PointerEvent&) {
        if (!alive.expired()) onRelease();
    };
    if (eventObject != nullptr) {
        eventObject->on(PointerKind::Press, drawLine_, press);
        eventObject->on(PointerKind::Release, drawLine_, release);
    } else {
        pointer.stage().onPointer(PointerKind::Press, drawLine_, press);
        pointer.stage().onPointer(PointerKind::Release, drawLine_, release);
    }
    reset();
}

void DrawingClass::start() { activated_ = true; }

void DrawingClass::stop() {
    if (!activated_) return;
    activated_ = false;
    endStroke();
}

void DrawingClass::reset() {
    surface_.clear();
    line_.reset();
}

void DrawingClass::completeDraw(double width, double height) {
    surface_.fillRect(Rect{0, 0, width, height}, Paint{0xFF0000, 1});
}

Point DrawingClass::pointerHere() const { return pointer_.globalToLocal(stage_.pointerPosition()); }

void DrawingClass::onPress() {
    if (!activated_) return;
    line_ = Line{sizeB, Paint{drawColor, 1}};
    pen_ = pointerHere();
    stroke_.start();
}

void DrawingClass::onStrokeTick() {
    const Point here = pointerHere();
    if (line_) surface_.line(pen_, here, line_->width, line_->paint);
    pen_ = here;
}

void DrawingClass::onRelease() { endStroke(); }

void DrawingClass::endStroke() { stroke_.stop(); }

}  // namespace brindova
