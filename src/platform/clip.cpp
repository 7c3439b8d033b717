/*
 * Builds and runs a tree of display clips, each either a single graphic or a symbol whose layers
 * are played over numbered frames. Entering a frame re-places the children that carry on, removes
 * those that don't, builds new ones, and then runs the frame's script and its timeline action.
 * Scripts can remove clips or jump frames in mid-step, so Life tokens and the current frame are
 * checked again after them. Placement is shared between timeline and code: a property that code
 * has set is no longer moved by the timeline. Changes that show mark the stage dirty, and counts
 * of playing clips are kept up the parent chain.
 */
#include "platform/clip.h"

#include <algorithm>
#include <atomic>
#include <climits>

#include "platform/stage.h"

namespace brindova {

namespace {
// Shares owned_ with the bits made from Prop values, so no Prop may have the value 6.
constexpr std::uint32_t kVisibleBit = 1U << 6;
std::uint32_t bit(Prop p) { return 1U << static_cast<unsigned>(p); }
}  // namespace

HandlerKey HandlerKey::unique() {
    // Only tells lambdas apart; it carries no game state.
    static std::atomic<std::uint64_t> next{1};
    HandlerKey k;
    k.serial = next++;
    return k;
}

Point PointerEvent::local(const Clip& clip) const { return clip.globalToLocal(screen); }

Clip::Clip(const ClipInit& init)
    : stage_(init.stage), symbol_(init.symbol), graphic_(init.graphic), life_(std::make_shared<const char>('c')) {
    if (symbol_ == nullptr) return;
    layers_.resize(symbol_->layers.size());
    for (std::size_t li = 0; li < layers_.size(); ++li) layers_[li].key = symbol_->activeKey[0][li];
    setPlaying(symbol_->frames > 1);
    // Frame 1's children are built before the class's own constructor runs, so it finds them by name.
    for (std::size_t li = 0; li < symbol_->layers.size(); ++li) {
        // A negative key means the layer is empty on this frame. activeKey counts frames from 0,
        // so its entry 0 is frame 1.
        const int k = symbol_->activeKey[0][li];
        if (k < 0) continue;
        const KeyFrame& key = symbol_->layers[li].keys[static_cast<std::size_t>(k)];
        auto child = key.symbol ? stage_.build(*key.symbol) : stage_.build(*key.graphic);
        child->name_ = key.name;
        child->applyPlacement(symbol_->placementAt(static_cast<int>(li), 1));
        insertTimelineChild(std::move(child), static_cast<int>(li));
    }
}

Clip::~Clip() {
    // A mask outliving the clip it cut out is drawn again.
    if (Clip* m = mask()) --m->maskedBy_;
}

// Reads the digits after the last underscore: "panel_12" gives 1, then 1 * 10 + 2 = 12. Without an
// underscore, with nothing after it, or with any other character there, the result is -1.
int Clip::nameNumber() const {
    const auto pos = name_.rfind('_');
    if (pos == std::string::npos || pos + 1 >= name_.size()) return -1;
    int n = 0;
    for (std::size_t i = pos + 1; i < name_.size(); ++i) {
        if (name_[i] < '0' || name_[i] > '9') return -1;
        n = n * 10 + (name_[i] - '0');
    }
    return n;
}

// Where names repeat, the earliest in children_ wins, which is the one stacked furthest back.
Clip* Clip::child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Takes one name per step, so "a/b" looks for a here and then for b inside it. An empty path gives
// this clip itself, and a missing step gives null.
Clip* Clip::find(std::string_view path) const {
    const Clip* at = this;
    while (at != nullptr && !path.empty()) {
        const auto slash = path.find('/');
        at = at->child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Clip*>(at);
}

Clip& Clip::need(std::string_view path) const {
    Clip* c = find(path);
    if (c == nullptr) throw ArtError(describe() + ": has no child " + std::string(path));
    return *c;
}

// Walks up to the root, putting each name in front, so the path reads from the root down. A
// nameless clip shows its symbol's name, or "?" if it has none.
std::string Clip::describe() const {
    std::string path;
    for (const Clip* c = this; c != nullptr; c = c->parent_) {
        const std::string part = c->name_.empty() ? (c->symbol_ ? c->symbol_->name : std::string("?")) : c->name_;
        path = path.empty() ? part : part + "/" + path;
    }
    if (symbol_ != nullptr) path += " (symbol " + symbol_->name + ", " + symbol_->file + ")";
    return path;
}

// Takes ownership and stacks the child on top. Layer -1 marks it as placed by code, which keeps
// later timeline children beneath it.
Clip& Clip::addChild(std::unique_ptr<Clip> child) {
    Clip& c = *child;
    if (c.parent_ != nullptr) throw ArtError(c.describe() + ": added to a second parent");
    c.parent_ = this;
    c.layer_ = -1;
    children_.push_back(std::move(child));
    addPlaying(c.playingCount_);
    stage_.markDirty();
    // Comes last, because this can run the child's first scripts, which may look at its parent and
    // siblings.
    c.finishBuilding();
    return c;
}

// Keeps timeline children in layer order, below those stacked by code. With layers 0, 2, -1
// present, a child of layer 1 goes in just before layer 2.
void Clip::insertTimelineChild(std::unique_ptr<Clip> child, int layer) {
    child->parent_ = this;
    child->layer_ = layer;
    layers_[static_cast<std::size_t>(layer)].child = child.get();
    auto at = std::find_if(children_.begin(), children_.end(), [layer](const std::unique_ptr<Clip>& c) {
        return c->layer_ < 0 || c->layer_ > layer;
    });
    // Read before the move below, which leaves child null.
    const int playing = child->playingCount_;
    children_.insert(at, std::move(child));
    addPlaying(playing);
    stage_.markDirty();
}

// Gives ownership back to the caller, or null if the clip is not a direct child. The layer forgets
// its child but keeps its key, which is how enterFrame knows not to build it again under the same
// keyframe.
std::unique_ptr<Clip> Clip::takeChild(Clip& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Clip> out = std::move(*it);
    children_.erase(it);
    for (LayerPlace& l : layers_)
        if (l.child == &child) l.child = nullptr;
    child.parent_ = nullptr;
    addPlaying(-child.playingCount_);
    stage_.markDirty();
    return out;
}

// Ends the life of the whole subtree while the objects still exist, so that holders of a Life can
// tell before they touch the clip.
void Clip::kill() {
    life_.reset();
    for (auto& c : children_) c->kill();
}

// A clip may remove itself from its own script, and the callers of that script then ask it whether
// it is alive. The object is therefore handed to the stage and not destroyed here.
void Clip::remove() {
    if (parent_ == nullptr) return;
    std::unique_ptr<Clip> self = parent_->takeChild(*this);
    kill();
    stage_.bury(std::move(self));
}

void Clip::bringToFront(Clip& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    // Stacked by code from now on; the timeline still knows it as its layer's child.
    child.layer_ = -1;
    std::rotate(it, it + 1, children_.end());
    // The counts stay as they were, but the order among the playing clips is now different.
    if (child.playingCount_ > 0) stage_.playingChanged();
    stage_.markDirty();
}

std::string Clip::currentLabel() const { return symbol_ ? symbol_->labelAt(frame_) : std::string(); }

// The early return keeps the counts true: playing twice must add 1 only once, as one stop takes
// away only 1.
void Clip::setPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    addPlaying(playing ? 1 : -1);
}

// Keeps playingCount_ equal to the number of playing clips in a clip's subtree, itself included,
// by passing each change up to the root.
void Clip::addPlaying(int n) {
    if (n == 0) return;
    for (Clip* c = this; c != nullptr; c = c->parent_) c->playingCount_ += n;
    stage_.playingChanged();
}

// The playing state is set before the frame is entered, so the frame's own script or action has
// the last word. Going to the current frame changes only the playing state and runs no scripts.
void Clip::gotoAndStop(int frame) {
    setPlaying(false);
    enterFrame(frame);
}
void Clip::gotoAndStop(const std::string& label) {
    if (symbol_ == nullptr) throw ArtError(describe() + ": has no frame label \"" + label + "\"");
    gotoAndStop(symbol_->frameOf(label));
}
void Clip::gotoAndPlay(int frame) {
    play();
    enterFrame(frame);
}
void Clip::gotoAndPlay(const std::string& label) {
    if (symbol_ == nullptr) throw ArtError(describe() + ": has no frame label \"" + label + "\"");
    gotoAndPlay(symbol_->frameOf(label));
}

// A frame holds one script; a second one for the same frame replaces the first.
void Clip::addFrameScript(int frame, std::function<void()> script) { scripts_[frame] = std::move(script); }

// After the last frame comes frame 1: with 3 frames, 1, 2, 3, 1.
void Clip::advance() {
    if (!playing_ || totalFrames() < 2) return;
    enterFrame(frame_ >= totalFrames() ? 1 : frame_ + 1);
}

// Children finish before their parent, so the scripts of frame 1 find them ready. finished_ is set
// first so that a nested call returns at once. If the clip has already gone to another frame,
// enterFrame has cleared firstFrameDue_ and frame 1's scripts are skipped.
void Clip::finishBuilding() {
    if (finished_) return;
    finished_ = true;
    finishChildren();
    if (!alive() || !firstFrameDue_) return;
    firstFrameDue_ = false;
    runFrameScripts(1);
}

void Clip::finishChildren() {
    // A snapshot: a child's first script may add, remove or move its siblings.
    std::vector<std::pair<Clip*, Life>> now;
    for (const auto& c : children_) now.emplace_back(c.get(), c->life());
    // The life is tested before the pointer is followed, as an earlier sibling's script may have
    // ended that clip. One that now has another parent is left alone.
    for (const auto& [c, life] : now)
        if (!life.expired() && c->parent_ == this) c->finishBuilding();
}

// The script set by code runs first, then the timeline's action. If the script removed the clip or
// went to another frame, the action is dropped, since it belongs to a frame already left.
void Clip::runFrameScripts(int frame) {
    auto it = scripts_.find(frame);
    if (it != scripts_.end()) it->second();
    if (!alive() || frame_ != frame || symbol_ == nullptr) return;
    auto a = symbol_->actions.find(frame);
    if (a == symbol_->actions.end()) return;
    switch (a->second.kind) {
        case FrameAction::Kind::Stop: stop(); break;
        case FrameAction::Kind::Play: play(); break;
        case FrameAction::Kind::GotoAndPlay: gotoAndPlay(a->second.frame); break;
        case FrameAction::Kind::GotoAndStop: gotoAndStop(a->second.frame); break;
    }
}

// A child carries on across keyframes, with its own frame and state, when symbol, graphic and name
// all match; otherwise it is replaced.
bool Clip::sameInstance(const Clip& child, const KeyFrame& key) {
    return child.symbol_ == key.symbol && child.graphic_ == key.graphic && child.name_ == key.name;
}

// Throws outside 1 to totalFrames() and does nothing for the current frame. The order matters: the
// frame number changes first, then the children, then the scripts, which see the new frame
// complete.
void Clip::enterFrame(int frame) {
    if (frame < 1 || frame > totalFrames())
        throw ArtError(describe() + ": has no frame " + std::to_string(frame));
    if (frame == frame_) return;
    frame_ = frame;
    firstFrameDue_ = false;
    stage_.markDirty();
    if (symbol_ != nullptr) {
        const auto& active = symbol_->activeKey[static_cast<std::size_t>(frame - 1)];
        auto keyOf = [&](std::size_t li) -> const KeyFrame* {
            const int k = active[li];
            return k >= 0 ? &symbol_->layers[li].keys[static_cast<std::size_t>(k)] : nullptr;
        };
        // Kept children take their new placement, and the ones the frame no longer places go, before
        // anything new is built.
        for (std::size_t li = 0; li < symbol_->layers.size(); ++li) {
            Clip* current = layers_[li].child;
            if (current == nullptr) continue;
            const KeyFrame* key = keyOf(li);
            if (key != nullptr && sameInstance(*current, *key)) {
                // Recording the new key here matters if code later removes this child: the layer
                // then stays empty until the next keyframe.
                layers_[li].key = active[li];
                current->applyPlacement(symbol_->placementAt(static_cast<int>(li), frame));
            } else {
                // Also clears the layer's child through takeChild, so the loop below can build the
                // replacement.
                current->remove();
            }
        }
        // A layer builds anew only at a new keyframe: a child that code removed stays gone until then.
        std::vector<std::pair<Clip*, Life>> fresh;
        for (std::size_t li = 0; li < symbol_->layers.size(); ++li) {
            const KeyFrame* key = keyOf(li);
            if (layers_[li].child != nullptr || key == nullptr || layers_[li].key == active[li]) {
                // An empty stretch resets the key. A child of key 0 that code removed is thus
                // built again when the timeline loops back to key 0 after a gap.
                if (key == nullptr) layers_[li].key = -1;
                continue;
            }
            layers_[li].key = active[li];
            auto child = key->symbol ? stage_.build(*key->symbol) : stage_.build(*key->graphic);
            child->name_ = key->name;
            child->applyPlacement(symbol_->placementAt(static_cast<int>(li), frame));
            fresh.emplace_back(child.get(), child->life());
            insertTimelineChild(std::move(child), static_cast<int>(li));
        }
        // New children finish building now if this clip is on the display; otherwise when it is added.
        if (finished_)
            for (const auto& [c, life] : fresh)
                if (!life.expired() && alive()) c->finishBuilding();
    }
    // A new child's script may have removed this clip or sent it to another frame, whose scripts
    // have then already run.
    if (!alive() || frame_ != frame) return;
    runFrameScripts(frame);
}

// Takes from the timeline only what code has not claimed: after set(Prop::X, 50), a tween still
// moves y while x stays 50.
void Clip::applyPlacement(const Placement& p) {
    const Placement before = place_;
    if ((owned_ & bit(Prop::X)) == 0) place_.x = p.x;
    if ((owned_ & bit(Prop::Y)) == 0) place_.y = p.y;
    if ((owned_ & bit(Prop::ScaleX)) == 0) place_.scaleX = p.scaleX;
    if ((owned_ & bit(Prop::ScaleY)) == 0) place_.scaleY = p.scaleY;
    if ((owned_ & bit(Prop::Rotation)) == 0) place_.rotation = p.rotation;
    if ((owned_ & bit(Prop::Alpha)) == 0) place_.alpha = p.alpha;
    if ((owned_ & kVisibleBit) == 0) place_.visible = p.visible;
    if (before.scaleX != place_.scaleX || before.scaleY != place_.scaleY) noteScaled();
    // A layer that holds still costs no redraw.
    if (before.x != place_.x || before.y != place_.y || before.scaleX != place_.scaleX ||
        before.scaleY != place_.scaleY || before.rotation != place_.rotation || before.alpha != place_.alpha ||
        before.visible != place_.visible)
        stage_.markDirty();
}

// Remembers the last two different ticks at which the scale changed; several changes in one tick
// count once.
void Clip::noteScaled() {
    if (scaledAt_ == stage_.ticks()) return;
    scaledBefore_ = scaledAt_;
    scaledAt_ = stage_.ticks();
}

// True in the tick of a change. After that it holds only if the last two changes were close
// together and the latest is recent, so a single jump does not count as motion. Were the limit 5,
// changes at ticks 10 and 12 would hold it through tick 16.
bool Clip::scaleMoving() const {
    const long now = stage_.ticks();
    return scaledAt_ == now || (scaledBefore_ >= 0 && now - scaledAt_ < kScalingHeldTicks &&
                                scaledAt_ - scaledBefore_ < kScalingHeldTicks);
}

double Clip::get(Prop p) const {
    switch (p) {
        case Prop::X: return place_.x;
        case Prop::Y: return place_.y;
        case Prop::ScaleX: return place_.scaleX;
        case Prop::ScaleY: return place_.scaleY;
        case Prop::Rotation: return place_.rotation;
        case Prop::Alpha: return place_.alpha;
    }
    return 0;
}

void Clip::set(Prop p, double v) {
    // Claimed even when the value stays the same, so that the timeline cannot move it afterwards.
    owned_ |= bit(p);
    double* field = nullptr;
    switch (p) {
        case Prop::X: field = &place_.x; break;
        case Prop::Y: field = &place_.y; break;
        case Prop::ScaleX: field = &place_.scaleX; break;
        case Prop::ScaleY: field = &place_.scaleY; break;
        case Prop::Rotation: field = &place_.rotation; break;
        case Prop::Alpha: field = &place_.alpha; break;
    }
    if (*field == v) return;
    *field = v;
    if (p == Prop::ScaleX || p == Prop::ScaleY) noteScaled();
    stage_.markDirty();
}

void Clip::setVisible(bool v) {
    owned_ |= kVisibleBit;
    if (place_.visible == v) return;
    place_.visible = v;
    stage_.markDirty();
}

Affine Clip::localTransform() const {
    return Affine::placement(place_.x, place_.y, place_.scaleX, place_.scaleY, place_.rotation);
}

// Each ancestor is multiplied on the left, so a point passes through this clip's transform first
// and the root's last.
Affine Clip::worldTransform() const {
    Affine m = localTransform();
    for (const Clip* p = parent_; p != nullptr; p = p->parent_) m = p->localTransform() * m;
    return m;
}

// toSpace maps the parent's space to the target space. A hidden clip leaves out its whole subtree;
// alpha and masks play no part.
void Clip::joinBounds(Rect& out, const Affine& toSpace) const {
    if (!place_.visible) return;
    const Affine m = toSpace * localTransform();
    if (graphic_ != nullptr) out.join(m.apply(graphic_->box));
    if (picture_) out.join(m.apply(pictureBox_));
    for (const auto& c : children_) c->joinBounds(out, m);
}

// With a null space the result is in the root's coordinates. Hidden ancestors are not looked at,
// only this clip and those below it.
Rect Clip::boundsIn(const Clip* space) const {
    Rect out;
    if (!place_.visible) return out;
    Affine toSpace = parent_ ? parent_->worldTransform() : Affine{};
    if (space != nullptr) toSpace = space->worldTransform().inverse() * toSpace;
    joinBounds(out, toSpace);
    return out;
}

Rect Clip::bounds() const { return boundsIn(nullptr); }

// Tests the boxes of the clip's own graphic and picture in local units, not its children or their
// shapes.
bool Clip::ownContentContains(Point screen) const {
    if (graphic_ == nullptr && !picture_) return false;
    const Point p = globalToLocal(screen);
    return (graphic_ != nullptr && graphic_->box.contains(p)) || (picture_ && pictureBox_.contains(p));
}

void Clip::setPicture(PicturePtr picture, Rect box) {
    picture_ = std::move(picture);
    pictureBox_ = box;
    stage_.markDirty();
}

void Clip::setPicture(PicturePtr picture) {
    // The size is read before the picture is moved away on the next line. A null picture gets an
    // empty box.
    const Rect box = picture ? Rect{0, 0, static_cast<double>(picture->width), static_cast<double>(picture->height)} : Rect{};
    setPicture(std::move(picture), box);
}

// The mask is not owned, so its life is kept beside the pointer. maskedBy_ counts the clips it
// cuts out; the old mask is released before the new one is counted, so setting the same mask again
// leaves its count unchanged.
void Clip::setMask(Clip* mask) {
    if (Clip* old = this->mask()) --old->maskedBy_;
    mask_ = mask;
    maskLife_ = mask ? mask->life() : Life();
    if (mask) ++mask->maskedBy_;
    stage_.markDirty();
}

void Clip::dispatch(PointerEvent& event) {
    event.current = this;
    bindings_.callWhile(life(), event.kind, event);
}

}  // namespace brindova
