#include "platform/script/driver.h"

#include <algorithm>
#include <cmath>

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

namespace {

// A finger on the clip: the clip itself or one it holds is what the press lands on.
bool lands(const Clip& clip, const Clip* hit) {
    for (const Clip* c = hit; c != nullptr; c = c->parent())
        if (c == &clip) return true;
    return false;
}

bool holds(const Clip& holder, const Clip& clip) { return lands(holder, &clip); }

// What covers `clip` where the finger landed on `hit`: the outermost clip on the hit's side below the clip
// that holds both (a popup, not the button inside it), or the nearest one with a name.
std::string coverName(const Clip& clip, const Clip& hit) {
    const Clip* outermost = &hit;
    for (const Clip* c = &hit; c != nullptr && !holds(*c, clip); c = c->parent()) outermost = c;
    if (!outermost->name().empty()) return outermost->name();
    for (const Clip* c = &hit; c != outermost; c = c->parent())
        if (!c->name().empty()) return c->name();
    return "a clip with no name";
}

// The points a finger tries, in screen pixels: the centre of the box, where it is on the screen, then a
// grid over the part of the box on the screen, the middle first.
std::vector<Point> trials(const Rect& box, const Rect& onScreen) {
    constexpr int kGrid = 7;
    std::vector<Point> grid;
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j)
            grid.push_back({onScreen.x0 + onScreen.width() * (i + 0.5) / kGrid, onScreen.y0 + onScreen.height() * (j + 0.5) / kGrid});
    const Point middle = onScreen.centre();
    std::stable_sort(grid.begin(), grid.end(), [&](Point a, Point b) {
        return std::hypot(a.x - middle.x, a.y - middle.y) < std::hypot(b.x - middle.x, b.y - middle.y);
    });
    if (onScreen.contains(box.centre())) grid.insert(grid.begin(), box.centre());
    return grid;
}

// The path of `holder`, which holds the clip at `path`: the path cut short, or the holder's own name where
// it lies above the path's first clip.
std::string holderPath(const std::string& path, const Clip& clip, const Clip& holder) {
    std::string out = path;
    for (const Clip* c = &clip; c != &holder; c = c->parent()) {
        const std::size_t slash = out.rfind('/');
        if (slash == std::string::npos) return holder.name();
        out.erase(slash);
    }
    return out;
}

// The clip, or one that holds it, whose mask cuts the point away (an item scrolled out of its panel's
// window), or nullptr.
const Clip* maskedAt(const Clip& clip, Point screen) {
    for (const Clip* c = &clip; c != nullptr; c = c->parent())
        if (const Clip* mask = c->mask(); mask != nullptr && !mask->bounds().contains(screen)) return c;
    return nullptr;
}

}  // namespace

Driver::Aim Driver::aim(const std::string& path, bool over) const {
    const Clip& clip = need(path);
    for (const Clip* c = &clip; c != nullptr; c = c->parent()) {
        if (!c->visible()) return {std::nullopt, path + " is hidden"};
        if (!c->touchable()) return {std::nullopt, path + " takes no touches"};
    }
    const Rect box = clip.bounds();
    if (box.empty()) return {std::nullopt, path + " shows nothing to touch"};
    const Point size = stage_.screenSize();
    const Rect onScreen{std::max(box.x0, 0.0), std::max(box.y0, 0.0), std::min(box.x1, size.x), std::min(box.y1, size.y)};
    if (onScreen.width() <= 0 || onScreen.height() <= 0) return {std::nullopt, path + " lies off the screen"};
    const CanvasFit fit = stage_.canvasFit();
    auto canvas = [&](Point p) { return fit.toCanvas(p); };
    const std::vector<Point> points = trials(box, onScreen);
    const Clip* cover = nullptr;
    const Clip* cutBy = nullptr;
    for (const Point p : points) {
        const Clip* hit = stage_.clipAt(p);
        if (lands(clip, hit)) return {canvas(p), ""};
        if (const Clip* masked = maskedAt(clip, p)) {
            if (cutBy == nullptr) cutBy = masked;
        } else if (cover == nullptr && hit != nullptr && !holds(*hit, clip)) {
            cover = hit;
        }
    }
    if (over) return {canvas(points.front()), ""};
    if (cover != nullptr) return {std::nullopt, path + " is covered by " + coverName(clip, *cover)};
    if (cutBy != nullptr) return {std::nullopt, path + " lies outside what " + holderPath(path, clip, *cutBy) + " shows"};
    return {std::nullopt, path + " takes no touch anywhere in its box"};
}

Point Driver::aimAt(const std::string& path, bool over) const {
    const Aim a = aim(path, over);
    if (!a.at) throw ArtError(a.why);
    return *a.at;
}

Point Driver::toScreen(Point canvas) const { return stage_.canvasFit().toScreen(canvas); }

void Driver::pressAt(Point canvas) { stage_.pointerDown(toScreen(canvas)); }
void Driver::releaseAt(Point canvas) { stage_.pointerUp(toScreen(canvas)); }
void Driver::moveAt(Point canvas) { stage_.pointerMove(toScreen(canvas)); }

void Driver::lift() { stage_.pointerUp(stage_.pointerPosition()); }

void Driver::tap(const std::string& path) { tapAt(aimAt(path)); }

void Driver::tapAt(Point canvas) {
    pressAt(canvas);
    ticks(1);
    releaseAt(canvas);
}

void Driver::swipe(const std::string& path, int dx, int dy) {
    const Point from = aimAt(path);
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
