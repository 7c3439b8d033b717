#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/clip.h"
#include "platform/events.h"
#include "platform/gestures.h"
#include "platform/handlers.h"
#include "platform/library.h"
#include "platform/redraw.h"
#include "platform/services.h"
#include "platform/tween.h"

namespace brindova {


// What the player does, as the backend hands it to the stage: presses, moves and releases in screen pixels,
// keys going down and up, the focus lost and gained.
class InputWatcher {
public:
    virtual ~InputWatcher() = default;
    virtual void pointer(PointerKind kind, Point screen) = 0;  // Press, Move or Release
    virtual void key(bool back, bool down) = 0;
    virtual void focus(bool gained) = 0;
};

// The root of the display list and its clock. It builds clips from the symbol library, runs the tick,
// hands the backend's touches to its Gestures, keeps the per-tick, screen-wide, key and focus handlers,
// moves its Juggler (tweens and delayed calls) on, and draws what changed.
//
// A screen reaches it through any of its clips, to make a clip, watch every tick, or hear the back key:
//
//     Clip& spark = addChild(stage().build("SparkEffect"));  // a new clip of the library, on top
//     stage().everyTick(this, &Makeup::followFinger);        // until stopTick, or until this screen goes
//     stage().onKeyDown(this, &Makeup::onKey);
//
// Every handler, tween and delayed call belongs to a clip (or to the stage itself) and never runs after
// that clip is removed.
//
// One tick: every playing clip advances one frame (entered frames run their scripts), each before what it
// holds and the topmost of siblings first; then the per-tick handlers run in the order they were added,
// then tweens and delayed calls move on by one tick, then downloads that arrived are handed over. A clip
// that starts playing during a tick moves from the next one. Clips removed during a tick or an event are
// freed at its end.
class Stage {
public:
    Stage(Services& services, const Library& library, const ClassRegistry& classes, Point screenSize,
          CanvasRule rule = CanvasRule::Fit);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    [[nodiscard]] Services& services() const { return services_; }
    [[nodiscard]] const Library& library() const { return library_; }

    // --- building clips
    // A new instance of a symbol, complete with its class and children; its first frame's script runs
    // when it is added to the display.
    std::unique_ptr<Clip> build(const std::string& symbol);
    std::unique_ptr<Clip> build(const SymbolDef& symbol);
    std::unique_ptr<Clip> build(const GraphicDef& graphic);
    // A clip with no artwork, to hold pictures or other clips.
    std::unique_ptr<Clip> buildEmpty();
    Clip& setRoot(std::unique_ptr<Clip> root);
    [[nodiscard]] Clip* root() const { return root_.get(); }

    // --- the screen
    [[nodiscard]] Point screenSize() const { return screenSize_; }
    // A new size of the window or screen: the whole of it is drawn again, and the clips that place the
    // canvas (onScreenSize) place it afresh.
    void setScreenSize(Point size);
    [[nodiscard]] CanvasRule canvasRule() const { return rule_; }
    [[nodiscard]] CanvasFit canvasFit() const { return fitCanvas(screenSize_, rule_); }
    // Whether the screen shows anything past the canvas's edges (the backgrounds' bleed, the soft fill).
    [[nodiscard]] bool showsPastCanvas() const { return !canvasFit().fills(screenSize_); }
    // Puts a clip that holds the canvas (the router, the splash's art) where the canvas lies on the screen.
    void placeCanvas(Clip& clip) const;
    // Called after each change of the screen's size, until `obj` goes.
    template <class T>
    void onScreenSize(T* obj, void (T::*fn)()) {
        screenHandlers_.add(HandlerKey::of(obj, fn), ownerOf(obj), [obj, fn] { (obj->*fn)(); });
    }

    // --- time
    void tick();
    [[nodiscard]] long ticks() const { return ticks_; }
    // Whether the next tick or draw would change anything by itself: a clip playing, a per-tick handler,
    // a tween or a delayed call waiting, a sound or a download under way, a finger on the glass (a press
    // is timed in ticks), or something left to draw. With none, the stage stands still until input comes,
    // and ticks that are not run are ticks in which nothing would have happened.
    [[nodiscard]] bool needsClock() const;
    // Ticks until the next tick that would change anything by itself: 1 while anything above moves every
    // tick, else the ticks to the earliest delayed call or deadline (the stage may sleep until then),
    // else `kNothingDue`: only input changes the screen.
    static constexpr long kNothingDue = Juggler::kNothingDue;
    [[nodiscard]] long ticksUntilDue() const;
    // Counts `n` ticks slept through, fewer than ticksUntilDue(): the clock, the delayed calls and the
    // deadlines move on as if they had run, and nothing else would have happened in them.
    void skipTicks(long n);
    // Calls `fn` in tick number `tick`, with the per-tick handlers, unless `owner` has gone by then or
    // the deadline was cancelled: a countdown that keeps no clock while it waits.
    HandlerKey atTick(const Clip& owner, long tick, std::function<void()> fn);
    void cancelDeadline(const HandlerKey& key);

    // Per-tick handlers. A handler added while it is already there is not added again.
    template <class T>
    void everyTick(T* obj, void (T::*fn)()) {
        tickHandlers_.add(Clock::Keeps, HandlerKey::of(obj, fn), ownerOf(obj), [obj, fn] { (obj->*fn)(); });
    }
    template <class T>
    void stopTick(T* obj, void (T::*fn)()) {
        tickHandlers_.remove(HandlerKey::of(obj, fn));
    }
    template <class T>
    [[nodiscard]] bool ticking(T* obj, void (T::*fn)()) const {
        return tickHandlers_.holds(HandlerKey::of(obj, fn));
    }
    // A per-tick lambda that ends with `owner`; stop it with the returned key.
    HandlerKey everyTick(const Clip& owner, std::function<void()> fn);
    // The same for a handler that only watches for what the stage waits for anyway (the ends of sounds):
    // it keeps no clock running by itself.
    HandlerKey watchEveryTick(const Clip& owner, std::function<void()> fn);
    void removeTick(const HandlerKey& key) { tickHandlers_.remove(key); }

    // Tweens and delayed calls, kept by the stage's Juggler (see there) and moved on once a tick.
    void tweenTo(Clip& target, Prop prop, double to, double seconds, Ease ease = Ease::QuadOut,
                 std::function<void()> done = {}) {
        juggler_.tweenTo(target, prop, to, seconds, ease, std::move(done));
    }
    void tweenFromTo(Clip& target, Prop prop, double from, double to, double seconds, Ease ease = Ease::QuadOut,
                     std::function<void()> done = {}) {
        juggler_.tweenFromTo(target, prop, from, to, seconds, ease, std::move(done));
    }
    [[nodiscard]] bool isTweening(const Clip& target, Prop prop) const { return juggler_.isTweening(target, prop); }
    void stopTweens(const Clip& target) { juggler_.stopTweens(target); }
    void delay(const Clip* owner, double seconds, std::function<void()> fn) { juggler_.delay(owner, seconds, std::move(fn)); }

    // Downloads handed over only while `owner` lives (a null owner is the stage itself).
    void fetchText(const Clip* owner, const std::string& url, Http::TextDone done);
    void fetchPicture(const Clip* owner, const std::string& url, Http::PictureDone done);

    // --- input from the backend, in screen pixels
    // Told of each press, move, release, key and focus change as the backend hands it over, before the
    // game hears of it (a recording of the session); nullptr: nobody.
    void watchInput(InputWatcher* watcher) { inputWatcher_ = watcher; }
    void pointerDown(Point screen);
    void pointerMove(Point screen);
    void pointerUp(Point screen);
    // The pointer has left the screen (a finger lifted, a mouse gone out of the window): the next touch
    // comes over whatever it lands on afresh.
    void pointerGone() { gestures_.gone(); }
    // Returns whether a handler suppressed the key's default action.
    bool keyDown(int code, bool back);
    bool keyUp(int code, bool back);
    void focusChanged(bool gained);

    // Handlers for the whole screen: pointer events anywhere, keys, focus.
    template <class T>
    void onPointer(PointerKind kind, T* obj, void (T::*fn)(PointerEvent&)) {
        gestures_.listen(kind, HandlerKey::of(obj, fn), ownerOf(obj), [obj, fn](PointerEvent& e) { (obj->*fn)(e); });
    }
    template <class T>
    void onKeyDown(T* obj, void (T::*fn)(KeyEvent&)) {
        keyHandlers_.add(KeyWay::Down, HandlerKey::of(obj, fn), ownerOf(obj), [obj, fn](KeyEvent& e) { (obj->*fn)(e); });
    }
    template <class T>
    void onKeyUp(T* obj, void (T::*fn)(KeyEvent&)) {
        keyHandlers_.add(KeyWay::Up, HandlerKey::of(obj, fn), ownerOf(obj), [obj, fn](KeyEvent& e) { (obj->*fn)(e); });
    }
    template <class T>
    void onFocus(T* obj, void (T::*fn)(bool gained)) {
        focusHandlers_.add(HandlerKey::of(obj, fn), ownerOf(obj), [obj, fn](bool g) { (obj->*fn)(g); });
    }

    // A pointer handler for the whole screen that ends with `owner`.
    void onPointer(PointerKind kind, const Clip& owner, std::function<void(PointerEvent&)> fn) {
        gestures_.listen(kind, HandlerKey::unique(), ownerOf(&owner), std::move(fn));
    }
    // The handlers held for the whole screen, the ticks, keys and focus: as many as the screens and
    // components alive added, however many came and went before them.
    [[nodiscard]] std::size_t listenerCount() const {
        return tickHandlers_.size() + gestures_.listenerCount() + keyHandlers_.size() + focusHandlers_.size() +
               screenHandlers_.size();
    }
    // Where the pointer was last seen, in screen pixels.
    [[nodiscard]] Point pointerPosition() const { return gestures_.pointer(); }

    // Where a finger at a screen point would land: the topmost clip there that takes touches (shown,
    // touchable, not covered, and inside its mask's box if it has one, so items scrolled out of a
    // panel's window cannot be picked), or nullptr. The same test a real press makes.
    [[nodiscard]] Clip* clipAt(Point screen) const { return gestures_.clipAt(screen); }

    // --- drawing
    void markDirty() { dirty_ = true; }
    [[nodiscard]] bool dirty() const { return dirty_; }
    // Presents the screen where something on it changed since the last time, drawing again only the
    // regions that changed, or all of it where they cover most of it.
    void draw();
    // The next draw draws the whole screen (the backend lost what it showed).
    void redrawAll() {
        redrawAll_ = true;
        dirty_ = true;
    }
    // What `from` and everything it holds draws, bottom first.
    [[nodiscard]] std::vector<DrawItem> drawList(const Clip& from) const;

    // A clip started or stopped playing, or clips that play came, went or changed places: the next tick
    // finds the playing clips again.
    void playingChanged() { playingFound_ = false; }

    // Keeps a removed clip until the end of the current tick or event.
    void bury(std::unique_ptr<Clip> clip);
    // Frees the removed clips; the backend calls it after events it dispatched itself.
    void freeRemoved();

private:
    // Whether a per-tick handler keeps the clock running by itself.
    enum class Clock { Keeps, Watches };
    enum class KeyWay { Down, Up };

    std::unique_ptr<Clip> construct(const ClipInit& init);
    void advancePlaying();
    void findPlaying();
    bool dispatchKey(KeyWay way, int code, bool back);
    void collectDraw(const Clip& clip, const Affine& parent, double alpha, bool scaling, std::vector<DrawItem>& out) const;
    // A clip's own graphic and picture, then its children, as already placed at `m` with opacity `a`.
    void collectContent(const Clip& clip, const Affine& m, double a, bool scaling, std::vector<DrawItem>& out) const;

    Services& services_;
    const Library& library_;
    const ClassRegistry& classes_;
    Point screenSize_;
    CanvasRule rule_;
    std::unique_ptr<Clip> root_;
    long ticks_ = 0;
    bool dirty_ = true;
    // The last frame drew something whose scale was on the move: drawn again once it rests.
    mutable bool drewScaling_ = false;
    // What the last frame drew, to tell the next one where it differs; all of it while `redrawAll_`.
    std::vector<DrawnItem> lastDrawn_;
    bool redrawAll_ = true;
    HandlerList<void(), Clock> tickHandlers_;
    Juggler juggler_;
    struct Deadline {
        HandlerKey key;
        Owner owner;
        long tick;
        std::function<void()> fn;
    };
    void callDeadlines();
    std::vector<Deadline> deadlines_;
    HandlerList<void(KeyEvent&), KeyWay> keyHandlers_;
    HandlerList<void(bool)> focusHandlers_;
    HandlerList<void()> screenHandlers_;
    std::vector<std::unique_ptr<Clip>> removed_;
    // The clips a tick moves on, in the order it does, as found since the last change among them.
    std::vector<Clip*> playing_;
    bool playingFound_ = false;
    bool advancing_ = false;  // moving them on: what is removed meanwhile is freed at the end of the tick
    std::vector<Clip*> walk_;  // the clips still to look at while finding them
    Gestures gestures_{*this};
    InputWatcher* inputWatcher_ = nullptr;
};

}  // namespace brindova
