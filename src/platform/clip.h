#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/events.h"
#include "platform/handlers.h"
#include "platform/library.h"
#include "platform/picture.h"

namespace brindova {

class Clip;
class Stage;

// The owner `obj` is to the handlers it binds: a clip, whose life they end with, or nobody.
template <class T>
Owner ownerOf(T* obj);
Owner ownerOf(const Clip* clip);  // nullptr is nobody

enum class Prop { X, Y, ScaleX, ScaleY, Rotation, Alpha };

// One clip of the display list: a timeline of frames with labels and scripts, children found by
// instance name, a placement in its parent, and the handlers bound to it.
//
// A screen is a clip of a class bound to its symbol: by the time its constructor runs, the children its
// first frame places are there to be found by name. It makes more through the stage, moves them by code
// (a property set by code is no longer the timeline's), and animates them by their own frames or by tweens:
//
//     Clip& spark = addChild(stage().build("SparkEffect"));  // made, on top of the others
//     Clip& item = need("mcPanelTiara/holder/item_3");       // found, or an error naming the path
//     spark.setPosition(item.x(), item.y());                 // moved
//     stage().tweenTo(spark, Prop::Alpha, 0, 0.5);           // faded out over half a second
//
// Entering a frame (by playing on or by a goto), in this order:
//   1. each layer's child that the new frame keeps (same symbol, same instance name) stays the same object
//      and takes the frame's placement, except for the properties that code has set;
//   2. children the new frame no longer places are removed;
//   3. new children are built at the layers' new keyframes, each complete with its class and its own
//      first frame (a child that code removed stays gone until its layer's next keyframe);
//   4. the frame script bound by code runs, then the artwork's own action (stop, play, goto), each only
//      if the clip is still there and still on that frame.
// A goto does all of this before it returns; going to the frame already shown does nothing.
class Clip {
public:
    explicit Clip(const ClipInit& init);
    virtual ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    // --- naming and children
    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The number behind the last underscore of the name (`cat_5` -> 5), or -1.
    [[nodiscard]] int nameNumber() const;
    [[nodiscard]] Clip* parent() const { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<Clip>>& children() const { return children_; }
    // A direct child by instance name, or nullptr.
    [[nodiscard]] Clip* child(std::string_view name) const;
    // A descendant by a path of instance names ("mcPanelTiara/holder/item_3"), or nullptr.
    [[nodiscard]] Clip* find(std::string_view path) const;
    // As find, but a missing child is an ArtError naming this clip and the path.
    [[nodiscard]] Clip& need(std::string_view path) const;
    template <class T>
    [[nodiscard]] T& need(std::string_view path) const {
        Clip& c = need(path);
        auto* t = dynamic_cast<T*>(&c);
        if (t == nullptr) throw ArtError(describe() + ": " + std::string(path) + " is not of the class the game expects");
        return *t;
    }
    // "MainMenu/screen/btnStart (symbol LevelSelect)", for messages.
    [[nodiscard]] std::string describe() const;
    [[nodiscard]] const SymbolDef* symbol() const { return symbol_; }

    // Adds a child on top of the others; the clip takes it over.
    Clip& addChild(std::unique_ptr<Clip> child);
    // Takes this clip off the display at once; it and everything it owns stop, and it is freed at a safe point.
    void remove();
    // Puts a child on top of its siblings.
    void bringToFront(Clip& child);

    // --- timeline
    [[nodiscard]] int currentFrame() const { return frame_; }
    [[nodiscard]] int totalFrames() const { return symbol_ ? symbol_->frames : 1; }
    // The label placed on the current frame, or empty.
    [[nodiscard]] std::string currentLabel() const;
    [[nodiscard]] bool isPlaying() const { return playing_; }
    // How many clips play among this one and all it holds: the tick looks for playing clips only where
    // there are some.
    [[nodiscard]] int playingCount() const { return playingCount_; }
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void play() { setPlaying(totalFrames() > 1); }
    void stop() { setPlaying(false); }
    void addFrameScript(int frame, std::function<void()> script);
    // One tick of a playing clip: the next frame, from the last back to the first.
    void advance();

    // --- placement (setting one from code takes it over from the timeline)
    [[nodiscard]] double x() const { return place_.x; }
    [[nodiscard]] double y() const { return place_.y; }
    [[nodiscard]] double scaleX() const { return place_.scaleX; }
    [[nodiscard]] double scaleY() const { return place_.scaleY; }
    [[nodiscard]] double rotation() const { return place_.rotation; }
    [[nodiscard]] double alpha() const { return place_.alpha; }
    [[nodiscard]] bool visible() const { return place_.visible; }
    void setX(double v) { set(Prop::X, v); }
    void setY(double v) { set(Prop::Y, v); }
    void setScaleX(double v) { set(Prop::ScaleX, v); }
    void setScaleY(double v) { set(Prop::ScaleY, v); }
    void setRotation(double v) { set(Prop::Rotation, v); }
    void setAlpha(double v) { set(Prop::Alpha, v); }
    void setVisible(bool v);
    void setPosition(double x, double y) { setX(x); setY(y); }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    [[nodiscard]] double get(Prop p) const;
    // Whether its scale is on the move at this tick: changed in it, or changing in steps, each within
    // kScalingHeldTicks of the one before, and not yet held that long (a breath held a few frames between
    // its steps is drawn as scaling throughout, not rasterised again at every size it holds).
    static constexpr long kScalingHeldTicks = 10;
    [[nodiscard]] bool scaleMoving() const;
    void set(Prop p, double v);

    // A clip that is not touchable takes no touches, nor do its children (a cursor under the finger).
    void setTouchable(bool touchable) { touchable_ = touchable; }
    [[nodiscard]] bool touchable() const { return touchable_; }

    // --- geometry
    [[nodiscard]] Affine localTransform() const;
    [[nodiscard]] Affine worldTransform() const;
    // The box of the visible content on the screen, in screen pixels.
    [[nodiscard]] Rect bounds() const;
    // The box of the visible content in the coordinates of `space` (a clip that holds this one, or the screen).
    [[nodiscard]] Rect boundsIn(const Clip* space) const;
    [[nodiscard]] bool overlaps(const Clip& other) const { return bounds().overlaps(other.bounds()); }
    [[nodiscard]] Point globalToLocal(Point screen) const { return worldTransform().inverse().apply(screen); }
    // Whether the screen point falls on this clip's own graphic or picture (not its children's).
    [[nodiscard]] bool ownContentContains(Point screen) const;

    // --- content
    [[nodiscard]] const GraphicDef* graphic() const { return graphic_; }
    // Shows a picture inside this clip, covering `box` in its coordinates; nullptr takes it away.
    void setPicture(PicturePtr picture, Rect box);
    void setPicture(PicturePtr picture);  // at its own size, from the origin
    [[nodiscard]] const PicturePtr& picture() const { return picture_; }
    [[nodiscard]] const Rect& pictureBox() const { return pictureBox_; }

    // --- masking: this clip shows only where `mask` has paint, with the paint's opacity (soft edges).
    // The mask clip itself is not drawn and takes no touches; nullptr shows this clip whole again.
    void setMask(Clip* mask);
    // The mask clip, or nullptr where there is none or it is gone.
    [[nodiscard]] Clip* mask() const { return maskLife_.expired() ? nullptr : mask_; }
    [[nodiscard]] bool isMask() const { return maskedBy_ > 0; }

    // --- input: bindings identified by (event, handler); binding again has no effect
    template <class T>
    void on(PointerKind kind, T* obj, void (T::*fn)(PointerEvent&)) {
        bindings_.add(kind, HandlerKey::of(obj, fn), ownerOf(obj), [obj, fn](PointerEvent& e) { (obj->*fn)(e); });
    }
    template <class T>
    void on(PointerKind kind, T* obj, void (T::*fn)()) {
        bindings_.add(kind, HandlerKey::of(obj, fn), ownerOf(obj), [obj, fn](PointerEvent&) { (obj->*fn)(); });
    }
    // A lambda owned by `owner`: it never runs after the owner is gone.
    void on(PointerKind kind, const Clip& owner, std::function<void(PointerEvent&)> fn) {
        bindings_.add(kind, HandlerKey::unique(), ownerOf(&owner), std::move(fn));
    }
    // Runs this clip's handlers for the event (the stage calls it along the chain of holders).
    void dispatch(PointerEvent& event);

    // Whether a handler of this kind is bound (a control that answers taps, say).
    [[nodiscard]] bool handles(PointerKind kind) const { return bindings_.answers(kind); }

    [[nodiscard]] Life life() const { return life_; }
    [[nodiscard]] bool alive() const { return life_ != nullptr; }
    [[nodiscard]] Stage& stage() const { return stage_; }

    // Runs the first frame's script after the clip is fully built (the stage calls it).
    void finishBuilding();

private:
    void setPlaying(bool playing);
    // Counts `n` more playing clips in this one and all that hold it.
    void addPlaying(int n);
    void enterFrame(int frame);
    void runFrameScripts(int frame);
    void finishChildren();
    static bool sameInstance(const Clip& child, const KeyFrame& key);
    void applyPlacement(const Placement& p);
    void noteScaled();
    void insertTimelineChild(std::unique_ptr<Clip> child, int layer);
    std::unique_ptr<Clip> takeChild(Clip& child);
    void kill();
    void joinBounds(Rect& out, const Affine& toSpace) const;

    Stage& stage_;
    const SymbolDef* symbol_ = nullptr;
    const GraphicDef* graphic_ = nullptr;
    std::string name_;
    Clip* parent_ = nullptr;
    std::vector<std::unique_ptr<Clip>> children_;
    // Per layer of the symbol: the child it placed, and the keyframe it last placed from.
    struct LayerPlace {
        Clip* child = nullptr;
        int key = -1;
    };
    std::vector<LayerPlace> layers_;
    int layer_ = -1;                 // the layer that placed this clip; -1 once code stacks it itself
    int frame_ = 1;
    int playingCount_ = 0;
    bool playing_ = false;
    bool finished_ = false;       // built completely and on the display
    bool firstFrameDue_ = true;   // frame 1's script has yet to run (no other frame was entered)
    bool touchable_ = true;
    Placement place_;
    std::uint32_t owned_ = 0;  // the properties code has taken over, one bit per Prop, bit 6 for visible
    int maskedBy_ = 0;         // how many clips use this one as their mask
    long scaledAt_ = -1;      // the stage ticks in which its scale last changed, and changed before that
    long scaledBefore_ = -1;  // (-1: never)
    PicturePtr picture_;
    Rect pictureBox_;
    Clip* mask_ = nullptr;
    Life maskLife_;
    std::map<int, std::function<void()>> scripts_;
    HandlerList<void(PointerEvent&), PointerKind> bindings_;
    std::shared_ptr<const char> life_;
};

template <class T>
Owner ownerOf(T* obj) {
    if constexpr (std::is_base_of_v<Clip, T>) return {static_cast<const Clip*>(obj)->life(), true};
    else return {};
}
inline Owner ownerOf(const Clip* clip) { return clip ? Owner{clip->life(), true} : Owner{}; }

}  // namespace brindova
