#include "platform/gestures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/stage.h"

namespace brindova {
namespace {

// `clip`, then the clips that hold it, up to the root.
std::vector<Clip*> chainFrom(Clip* clip) {
    std::vector<Clip*> chain;
    for (Clip* c = clip; c != nullptr; c = c->parent()) chain.push_back(c);
    return chain;
}

std::vector<Life> livesOf(const std::vector<Clip*>& chain) {
    std::vector<Life> lives;
    lives.reserve(chain.size());
    for (const Clip* c : chain) lives.push_back(c->life());
    return lives;
}

}  // namespace

Clip* Gestures::clipAt(Point screen) const {
    // Beyond a fitted canvas the scene only goes on: nothing there is drawn to be touched.
    if (stage_.canvasRule() == CanvasRule::Fit && !stage_.canvasFit().onScreen().contains(screen)) return nullptr;
    // Topmost first: the last child drawn is the first asked.
    std::function<Clip*(Clip&)> hit = [&](Clip& c) -> Clip* {
        if (!c.visible() || !c.touchable() || c.isMask()) return nullptr;
        if (const Clip* mask = c.mask(); mask != nullptr && !mask->bounds().contains(screen)) return nullptr;
        const auto& kids = c.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (Clip* h = hit(**it)) return h;
        return c.ownContentContains(screen) ? &c : nullptr;
    };
    return stage_.root() ? hit(*stage_.root()) : nullptr;
}

void Gestures::bubble(PointerEvent& event, Clip* from) {
    const std::vector<Clip*> chain = chainFrom(from);
    const std::vector<Life> lives = livesOf(chain);
    for (std::size_t i = 0; i < chain.size() && !event.stopped; ++i)
        if (!lives[i].expired()) chain[i]->dispatch(event);
    if (event.stopped) return;
    event.current = nullptr;
    screenHandlers_.call(event.kind, event);
}

void Gestures::updateOver(Point screen) {
    std::vector<Clip*> chain = chainFrom(clipAt(screen));
    std::vector<Life> lives = livesOf(chain);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (lives[i].expired()) continue;
        // By life, not address alone: a clip freed in the middle of a gesture may be followed by a new one there.
        bool wasOver = false;
        for (std::size_t j = 0; j < overChain_.size() && !wasOver; ++j)
            wasOver = overChain_[j] == chain[i] && !overLives_[j].expired();
        if (wasOver) continue;
        PointerEvent e{PointerKind::Over, screen, stage_.canvasFit(), chain[i]};
        chain[i]->dispatch(e);
    }
    overChain_ = std::move(chain);
    overLives_ = std::move(lives);
}

void Gestures::down(Point screen) {
    Clip* target = clipAt(screen);
    pressChain_ = chainFrom(target);
    pressLives_ = livesOf(pressChain_);
    pressPoint_ = screen;
    pointer_ = screen;
    pressTick_ = stage_.ticks();
    fingerDown_ = true;
    PointerEvent e{PointerKind::Press, screen, stage_.canvasFit(), target};
    bubble(e, target);
    if (!pressLives_.empty() && !pressLives_.front().expired()) pressButtonLook(target);
    updateOver(screen);
}

void Gestures::pressButtonLook(Clip* target) {
    // A symbol with the frame labels "up" and "down" is a button: it shows "down" while pressed.
    for (Clip* c = target; c != nullptr; c = c->parent()) {
        const SymbolDef* sym = c->symbol();
        if (sym == nullptr || sym->labels.count("up") == 0 || sym->labels.count("down") == 0) continue;
        c->gotoAndStop("down");
        buttonDown_ = c;
        buttonDownLife_ = c->life();
        return;
    }
}

void Gestures::releaseButtonLook() {
    if (buttonDown_ != nullptr && !buttonDownLife_.expired()) buttonDown_->gotoAndStop("up");
    buttonDown_ = nullptr;
}

void Gestures::move(Point screen) {
    pointer_ = screen;
    Clip* target = clipAt(screen);
    PointerEvent e{PointerKind::Move, screen, stage_.canvasFit(), target};
    bubble(e, target);
    // Only a finger on the glass (or a held button) is over anything: a mouse passing over the
    // more-games row must not open its links.
    if (fingerDown_) updateOver(screen);
}

void Gestures::up(Point screen) {
    pointer_ = screen;
    releaseButtonLook();
    Clip* target = clipAt(screen);
    const Life targetLife = target != nullptr ? target->life() : Life();
    PointerEvent release{PointerKind::Release, screen, stage_.canvasFit(), target};
    bubble(release, target);

    // What is left of the chain the finger went down on (a button's look may have rebuilt its deepest part).
    std::vector<Clip*> pressed;
    for (std::size_t i = 0; i < pressChain_.size(); ++i)
        if (!pressLives_[i].expired()) pressed.push_back(pressChain_[i]);
    pressChain_.clear();
    pressLives_.clear();
    // Where the finger lifted, unless the release took it away.
    const std::vector<Clip*> under = chainFrom(targetLife.expired() ? nullptr : target);
    if (std::exchange(fingerDown_, false) && !pressed.empty()) recognise(screen, pressed, under);
    // The finger is lifted: it is over nothing until it touches again.
    gone();
}

void Gestures::recognise(Point screen, const std::vector<Clip*>& pressed, const std::vector<Clip*>& under) {
    const CanvasFit fit = stage_.canvasFit();
    const Point scale = fit.scale;
    const double dx = (screen.x - pressPoint_.x) / scale.x;
    const double dy = (screen.y - pressPoint_.y) / scale.y;
    const double longest = std::max(std::abs(dx), std::abs(dy));
    if (longest >= kSwipeDistance && stage_.ticks() - pressTick_ <= kSwipeTicks) {
        // A flick of the item column or the category row scrolls it and picks nothing: the swipe
        // takes the place of the tap. An axis counts when it carries half of the longer leg.
        auto direction = [longest](double d) { return std::abs(d) >= longest / 2 ? (d > 0 ? 1 : -1) : 0; };
        PointerEvent swipe{PointerKind::Swipe, screen, fit, pressed.front(), nullptr, direction(dx), direction(dy)};
        bubble(swipe, pressed.front());
        return;
    }
    // A tap is a press and a release on the same control: the deepest clip the finger went down on
    // that answers taps must be under the finger again when it lifts. It bubbles up from there.
    auto control = std::find_if(pressed.begin(), pressed.end(), [](Clip* c) { return c->handles(PointerKind::Tap); });
    if (control == pressed.end() || std::find(under.begin(), under.end(), *control) == under.end()) return;
    PointerEvent tap{PointerKind::Tap, screen, fit, *control};
    bubble(tap, *control);
}

void Gestures::gone() {
    overChain_.clear();
    overLives_.clear();
}

}  // namespace brindova
