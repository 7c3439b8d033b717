#include "platform/script/driver.h"

namespace brindova {

Driver::Driver(Stage& stage, std::function<std::vector<Clip*>()> roots) : stage_(stage), roots_(std::move(roots)) {
    if (!roots_) roots_ = [this] { return std::vector<Clip*>{stage_.root()}; };
}

Clip* Driver::find(const std::string& path) const {
    for (Clip* root : roots_())
        if (root != nullptr)
            if (Clip* c = root->find(path)) return c;
    return nullptr;
}

Clip& Driver::need(const std::string& path) const {
    Clip* c = find(path);
    if (c == nullptr) throw ArtError("no clip at " + path);
    return *c;
}

Point Driver::centreOf(const std::string& path) const {
    const Rect box = need(path).bounds();
    if (box.empty()) throw ArtError("the clip at " + path + " shows nothing to touch");
    return box.centre();
}

Point Driver::centreOfCanvas(const std::string& path) const {
    const Point s = centreOf(path);
    const Point scale = stage_.canvasScale();
    return {s.x / scale.x, s.y / scale.y};
}

Point Driver::toScreen(Point canvas) const {
    const Point scale = stage_.canvasScale();
    return {canvas.x * scale.x, canvas.y * scale.y};
}

void Driver::pressAt(Point canvas) { stage_.pointerDown(toScreen(canvas)); }
void Driver::releaseAt(Point canvas) {
    // A finger: once lifted it is over nothing.
    stage_.pointerUp(toScreen(canvas));
    stage_.pointerGone();
}
void Driver::moveAt(Point canvas) { stage_.pointerMove(toScreen(canvas)); }

void Driver::tap(const std::string& path) { tapAt(centreOfCanvas(path)); }

void Driver::tapAt(Point canvas) {
    pressAt(canvas);
    ticks(1);
    releaseAt(canvas);
}

void Driver::swipe(const std::string& path, int dx, int dy) {
    const Point from = centreOfCanvas(path);
    constexpr double kLength = 200;
    constexpr int kSteps = 4;
    pressAt(from);
    for (int i = 1; i <= kSteps; ++i) {
        ticks(1);
        moveAt({from.x + dx * kLength * i / kSteps, from.y + dy * kLength * i / kSteps});
    }
    releaseAt({from.x + dx * kLength, from.y + dy * kLength});
}

void Driver::ticks(int n) {
    for (int i = 0; i < n; ++i) {
        stage_.tick();
        if (afterTick_) afterTick_();
    }
}

}  // namespace brindova
