#include "components/scroll_panel.h"

#include "platform/stage.h"

namespace brindova {

ScrollPanel::ScrollPanel(const ClipInit& init, const ScrollPanelKind& kind)
    : Clip(init), minim(kind.minim), kind_(kind), holder_(need("holder")), arrowUp_(need("arrowUp")),
      arrowDown_(need("arrowDown")) {
    // The column shows through its window only, so items scrolled past the frame's ends are hidden.
    if (Clip* window = child("holderMask")) holder_.setMask(window);
    // The first tick holds the column where the artwork placed it inside its bounds.
    stage().everyTick(this, &ScrollPanel::checkLSCPosition);
    holder_.on(PointerKind::Swipe, this, &ScrollPanel::onSwipe);
    arrowUp_.on(PointerKind::Tap, this, &ScrollPanel::onArrowUp);
    arrowDown_.on(PointerKind::Tap, this, &ScrollPanel::onArrowDown);
    checkSteps();
}

void ScrollPanel::registerAll(ClassRegistry& classes) {
    for (const ScrollPanelKind& kind : kScrollPanels)
        classes.add(kind.className, [&kind](const ClipInit& init) { return std::make_unique<ScrollPanel>(init, kind); });
}

void ScrollPanel::onArrowUp() {
    if (holder_.y() < max) move(kind_.step, -1);
}

void ScrollPanel::onArrowDown() {
    if (holder_.y() > -minim) move(-kind_.step, +1);
}

void ScrollPanel::onSwipe(PointerEvent& event) {
    // A finger going down the screen pulls the first items back into view.
    if (event.swipeY > 0) onArrowUp();
    else if (event.swipeY < 0) onArrowDown();
}

void ScrollPanel::move(double by, int count) {
    // Counted from where the column is now, so a move during a move takes it over.
    stage().tweenTo(holder_, Prop::Y, holder_.y() + by, kind_.moveTime);
    stage().everyTick(this, &ScrollPanel::checkLSCPosition);
    steps += count;
    checkSteps();
}

void ScrollPanel::checkSteps() {
    if (steps == 0) {
        arrowUp_.hide();
        arrowDown_.show();
    } else if (steps >= 1 && steps <= kind_.k) {
        arrowUp_.show();
        arrowDown_.show();
    } else if (steps > kind_.k && steps <= kLastArrowStep) {
        arrowUp_.show();
        arrowDown_.hide();
    }
}

void ScrollPanel::checkLSCPosition() {
    if (holder_.y() > max) holder_.setY(max);
    if (holder_.y() < -minim) holder_.setY(-minim);
    // Only a move takes the column past a bound, so once it rests inside them the clamp has nothing to
    // watch until the next move; an idle room keeps no clock for it.
    if (!stage().isTweening(holder_, Prop::Y)) stage().stopTick(this, &ScrollPanel::checkLSCPosition);
}

}  // namespace brindova
