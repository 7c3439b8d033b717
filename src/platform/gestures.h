#pragma once

#include <functional>
#include <vector>

#include "platform/clip.h"
#include "platform/events.h"
#include "platform/handlers.h"

namespace brindova {

class Stage;

// What the finger does on the glass, told apart: which clip a touch lands on, press, move, over and
// release sent to it and the clips that hold it, and at the release a tap (press and release on the same
// control) or a swipe (a quick flick), never both. The stage hands every pointer event of the backend here.
class Gestures {
public:
    explicit Gestures(Stage& stage) : stage_(stage) {}

    // A swipe: a press and release at least this far apart (canvas units), within this many ticks.
    static constexpr double kSwipeDistance = 80;
    static constexpr long kSwipeTicks = 24;

    // The topmost clip under a screen point that takes touches (shown, touchable, not a mask, not cut
    // away by its mask), or nullptr: where a press at that point lands.
    [[nodiscard]] Clip* clipAt(Point screen) const;

    void down(Point screen);
    void move(Point screen);
    void up(Point screen);
    // The pointer has left the screen: the next touch comes over whatever it lands on afresh.
    void gone();

    [[nodiscard]] Point pointer() const { return pointer_; }
    [[nodiscard]] bool fingerDown() const { return fingerDown_; }

    // A handler for pointer events anywhere on the screen, after the clips under the finger had theirs.
    void listen(PointerKind kind, HandlerKey key, Owner owner, std::function<void(PointerEvent&)> fn) {
        screenHandlers_.add(kind, key, std::move(owner), std::move(fn));
    }
    [[nodiscard]] std::size_t listenerCount() const { return screenHandlers_.size(); }

private:
    // Sends an event to `from` and every clip that holds it, then to the screen's handlers.
    void bubble(PointerEvent& event, Clip* from);
    // A tap or a swipe, from the press on `pressed` (the clip, then those that hold it) to the release at
    // `screen` over `under`.
    void recognise(Point screen, const std::vector<Clip*>& pressed, const std::vector<Clip*>& under);
    void updateOver(Point screen);
    void pressButtonLook(Clip* target);
    void releaseButtonLook();

    Stage& stage_;
    HandlerList<void(PointerEvent&), PointerKind> screenHandlers_;
    // The gesture in progress.
    std::vector<Clip*> pressChain_;  // the clip the finger went down on, then those that hold it
    std::vector<Life> pressLives_;
    // The button showing its "down" frame under the finger.
    Clip* buttonDown_ = nullptr;
    Life buttonDownLife_;
    Point pressPoint_;
    Point pointer_;
    long pressTick_ = 0;
    bool fingerDown_ = false;
    std::vector<Clip*> overChain_;
    std::vector<Life> overLives_;
};

}  // namespace brindova
