#include "platform/stage.h"

#include <algorithm>
#include <cmath>

#include "platform/beyond_canvas.h"

namespace brindova {

Stage::Stage(Services& services, const Library& library, const ClassRegistry& classes, Point screenSize, CanvasRule rule)
    : services_(services), library_(library), classes_(classes), screenSize_(screenSize), rule_(rule) {}

Stage::~Stage() {
    // Clips may reach the stage while they are destroyed; keep it whole until they are gone.
    root_.reset();
    removed_.clear();
}

std::unique_ptr<Clip> Stage::construct(const ClipInit& init) {
    if (init.symbol != nullptr && !init.symbol->className.empty()) {
        const auto* factory = classes_.find(init.symbol->className);
        if (factory == nullptr)
            throw ArtError("symbol " + init.symbol->name + " (" + init.symbol->file + "): no class " + init.symbol->className);
        return (*factory)(init);
    }
    return std::make_unique<Clip>(init);
}

std::unique_ptr<Clip> Stage::build(const std::string& symbol) { return build(library_.symbol(symbol)); }
std::unique_ptr<Clip> Stage::build(const SymbolDef& symbol) { return construct(ClipInit{*this, &symbol, nullptr}); }
std::unique_ptr<Clip> Stage::build(const GraphicDef& graphic) { return construct(ClipInit{*this, nullptr, &graphic}); }
std::unique_ptr<Clip> Stage::buildEmpty() { return construct(ClipInit{*this, nullptr, nullptr}); }

Clip& Stage::setRoot(std::unique_ptr<Clip> root) {
    if (root_) bury(std::move(root_));
    root_ = std::move(root);
    playingChanged();
    redrawAll();
    root_->finishBuilding();
    freeRemoved();
    return *root_;
}

void Stage::setScreenSize(Point size) {
    screenSize_ = size;
    redrawAll();
    screenHandlers_.callAll();
    freeRemoved();
}

void Stage::placeCanvas(Clip& clip) const {
    const CanvasFit fit = canvasFit();
    clip.setX(fit.offset.x);
    clip.setY(fit.offset.y);
    clip.setScaleX(fit.scale.x);
    clip.setScaleY(fit.scale.y);
}

void Stage::bury(std::unique_ptr<Clip> clip) { removed_.push_back(std::move(clip)); }

void Stage::freeRemoved() {
    // The tick still holds the clips it is moving on, removed ones included.
    if (advancing_) return;
    // Destroying a clip may remove others; keep going until none are left.
    while (!removed_.empty()) {
        auto batch = std::move(removed_);
        removed_.clear();
        batch.clear();
    }
}

// --- time

void Stage::tick() {
    ++ticks_;
    // 1. Playing clips move on one frame.
    advancePlaying();
    // 2. Per-tick handlers, in the order they were added; those added now start next tick.
    tickHandlers_.callAll();
    callDeadlines();
    // 3. Tweens and delayed calls.
    juggler_.advance();
    // 4. Downloads that arrived.
    services_.http.poll();
    freeRemoved();
}

void Stage::advancePlaying() {
    // The list stands from tick to tick until a clip starts or stops, or one that plays comes, goes or
    // is restacked, so a screen that only plays its animations finds its playing clips once. Entering a
    // frame changes the list for the next tick, never this one's.
    if (!playingFound_) findPlaying();
    struct Advancing {
        bool& on;
        explicit Advancing(bool& flag) : on(flag) { on = true; }
        ~Advancing() { on = false; }
    } advancing{advancing_};
    for (Clip* clip : playing_)
        if (clip->alive()) clip->advance();
}

void Stage::findPlaying() {
    // Each clip before what it holds, the topmost of siblings first; a part of the display list where
    // nothing plays is passed by. The lists keep their room from one finding to the next.
    playingFound_ = true;
    playing_.clear();
    walk_.clear();
    if (root_ && root_->playingCount() > 0) walk_.push_back(root_.get());
    while (!walk_.empty()) {
        Clip* c = walk_.back();
        walk_.pop_back();
        if (c->isPlaying()) playing_.push_back(c);
        for (const auto& child : c->children())
            if (child->playingCount() > 0) walk_.push_back(child.get());
    }
}

bool Stage::needsClock() const { return ticksUntilDue() != kNothingDue; }

long Stage::ticksUntilDue() const {
    const double heard = services_.audio.msUntilHeard();
    if (dirty_ || drewScaling_ || gestures_.fingerDown() || services_.http.pending() > 0 || heard <= 0 ||
        services_.renderer.awaitsArt())
        return 1;
    if (tickHandlers_.answers(Clock::Keeps) || (root_ && root_->playingCount() > 0)) return 1;
    long due = juggler_.ticksUntilDue();
    // The tick whose step of the sound's clock plays the earliest end: the one after hears it.
    if (heard != AudioDevice::kNothingPlays)
        due = std::min(due, std::max(1L, static_cast<long>(std::ceil(heard * kTicksPerSecond / 1000.0))));
    for (const Deadline& d : deadlines_)
        if (!d.owner.gone()) due = std::min(due, std::max(d.tick - ticks_, 1L));
    return due;
}

void Stage::skipTicks(long n) {
    ticks_ += n;
    juggler_.skip(n);
}

HandlerKey Stage::atTick(const Clip& owner, long tick, std::function<void()> fn) {
    HandlerKey key = HandlerKey::unique();
    deadlines_.push_back(Deadline{key, ownerOf(&owner), tick, std::move(fn)});
    return key;
}

void Stage::cancelDeadline(const HandlerKey& key) {
    std::erase_if(deadlines_, [&](const Deadline& d) { return d.key == key; });
}

void Stage::callDeadlines() {
    std::erase_if(deadlines_, [](const Deadline& d) { return d.owner.gone(); });
    std::vector<HandlerKey> due;
    for (const Deadline& d : deadlines_)
        if (d.tick <= ticks_) due.push_back(d.key);
    // One at a time, each looked up again: an earlier call may cancel a later one or remove its owner.
    for (const HandlerKey& key : due) {
        const auto it = std::find_if(deadlines_.begin(), deadlines_.end(), [&](const Deadline& d) { return d.key == key; });
        if (it == deadlines_.end()) continue;
        Deadline d = std::move(*it);
        deadlines_.erase(it);
        if (!d.owner.gone()) d.fn();
    }
}

HandlerKey Stage::everyTick(const Clip& owner, std::function<void()> fn) {
    HandlerKey key = HandlerKey::unique();
    tickHandlers_.add(Clock::Keeps, key, ownerOf(&owner), std::move(fn));
    return key;
}

HandlerKey Stage::watchEveryTick(const Clip& owner, std::function<void()> fn) {
    HandlerKey key = HandlerKey::unique();
    tickHandlers_.add(Clock::Watches, key, ownerOf(&owner), std::move(fn));
    return key;
}

void Stage::fetchText(const Clip* owner, const std::string& url, Http::TextDone done) {
    services_.http.getText(url, [owner = ownerOf(owner), done = std::move(done)](std::optional<std::string> body) {
        if (!owner.gone()) done(std::move(body));
    });
}

void Stage::fetchPicture(const Clip* owner, const std::string& url, Http::PictureDone done) {
    services_.http.getPicture(url, [owner = ownerOf(owner), done = std::move(done)](PicturePtr picture) {
        if (!owner.gone()) done(std::move(picture));
    });
}

// --- input

void Stage::pointerDown(Point screen) {
    if (inputWatcher_ != nullptr) inputWatcher_->pointer(PointerKind::Press, screen);
    gestures_.down(screen);
    freeRemoved();
}

void Stage::pointerMove(Point screen) {
    if (inputWatcher_ != nullptr) inputWatcher_->pointer(PointerKind::Move, screen);
    gestures_.move(screen);
    freeRemoved();
}

void Stage::pointerUp(Point screen) {
    if (inputWatcher_ != nullptr) inputWatcher_->pointer(PointerKind::Release, screen);
    gestures_.up(screen);
    freeRemoved();
}

bool Stage::dispatchKey(KeyWay way, int code, bool back) {
    KeyEvent e{code, back};
    keyHandlers_.call(way, e);
    freeRemoved();
    return e.defaultPrevented;
}

bool Stage::keyDown(int code, bool back) {
    if (inputWatcher_ != nullptr) inputWatcher_->key(back, true);
    return dispatchKey(KeyWay::Down, code, back);
}

bool Stage::keyUp(int code, bool back) {
    if (inputWatcher_ != nullptr) inputWatcher_->key(back, false);
    return dispatchKey(KeyWay::Up, code, back);
}

void Stage::focusChanged(bool gained) {
    if (inputWatcher_ != nullptr) inputWatcher_->focus(gained);
    focusHandlers_.callAll(gained);
    freeRemoved();
}

// --- drawing

void Stage::collectDraw(const Clip& clip, const Affine& parent, double alpha, bool scaling,
                        std::vector<DrawItem>& out) const {
    if (!clip.visible() || clip.isMask()) return;
    const double a = alpha * clip.alpha();
    if (a <= 0) return;
    const Affine m = parent * clip.localTransform();
    scaling = scaling || clip.scaleMoving();
    if (const Clip* mask = clip.mask()) {
        // A layer cut out wholly off the screen (a panel parked beside it) would be composed for nothing.
        if (!mask->bounds().overlaps(Rect{0, 0, screenSize_.x, screenSize_.y})) return;
        // The clip and what it holds become one layer, cut out by what the mask clip draws, and shown
        // with the opacity they have on the screen.
        auto group = std::make_shared<MaskedDraw>();
        group->alpha = a;
        collectContent(clip, m, 1, scaling, group->content);
        collectContent(*mask, mask->worldTransform(), mask->alpha(), false, group->mask);
        // A paint layer not painted yet (the spa's masks before the first stroke) lets nothing through.
        if (std::all_of(group->mask.begin(), group->mask.end(),
                        [](const DrawItem& i) { return i.picture != nullptr && i.picture->blank; }))
            return;
        group->source = &clip;
        DrawItem item;
        item.masked = std::move(group);
        out.push_back(std::move(item));
        return;
    }
    collectContent(clip, m, a, scaling, out);
}

void Stage::collectContent(const Clip& clip, const Affine& m, double a, bool scaling, std::vector<DrawItem>& out) const {
    DrawItem item;
    item.world = m;
    item.alpha = a;
    item.scaling = scaling;
    item.source = &clip;
    drewScaling_ = drewScaling_ || scaling;
    if (const GraphicDef* g = clip.graphic()) {
        item.graphic = g;
        item.box = g->box;
        out.push_back(item);
        item.graphic = nullptr;
    }
    if (const PicturePtr& p = clip.picture()) {
        item.picture = p.get();
        item.pictureRef = p;
        item.box = clip.pictureBox();
        out.push_back(item);
    }
    for (const auto& c : clip.children()) collectDraw(*c, m, a, scaling, out);
}

std::vector<DrawItem> Stage::drawList(const Clip& from) const {
    std::vector<DrawItem> out;
    collectDraw(from, from.parent() ? from.parent()->worldTransform() : Affine{}, 1, false, out);
    // A stretched canvas is drawn as it always was.
    if (rule_ == CanvasRule::Fit) showBeyondCanvas(out, canvasFit().onScreen(), screenSize_);
    return out;
}

void Stage::draw() {
    // Beyond this share of the screen, one pass over all of it costs less than clipped passes.
    constexpr double kWholeScreenShare = 0.6;
    if (!dirty_ && !drewScaling_ && !services_.renderer.awaitsArt()) return;
    dirty_ = false;
    drewScaling_ = false;
    std::vector<DrawItem> items = root_ ? drawList(*root_) : std::vector<DrawItem>{};
    std::vector<Rect> regions;
    double covered = 0;
    if (!redrawAll_) {
        regions = mergeAreas(changedAreas(lastDrawn_, items), screenSize_);
        for (const Rect& r : regions) covered += r.width() * r.height();
    }
    if (redrawAll_ || covered > kWholeScreenShare * screenSize_.x * screenSize_.y) services_.renderer.present(items);
    else services_.renderer.presentChanged(items, regions);
    redrawAll_ = false;
    lastDrawn_ = snapshot(items);
}

}  // namespace brindova
