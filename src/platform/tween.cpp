/*
 * Moves tweens and delayed calls on by whole ticks. Starting a tween appends it to tweens_ and
 * records its index in tweenAt_ under clip and property; stopping or replacing one only marks it
 * removed, so the other indexes hold until dropEnded closes the gaps. Each advance moves the
 * tweens first, then counts down the delayed calls. Callbacks are moved out and run once the lists
 * are tidy, so they may start tweens or delays of their own.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brindova {

// Rounds to the nearest tick: 0.5 s gives 15, and 0 s gives 1, so the division by total in
// moveTweens never meets a zero.
int ticksIn(double seconds) { return std::max(1, static_cast<int>(std::lround(seconds * kTicksPerSecond))); }

double ease(Ease kind, double t) {
    switch (kind) {
        case Ease::Linear:
            return t;
        case Ease::QuadOut:
            return t * (2 - t);
        // Leaves the 0..1 range near both ends: t = 0.25 gives u = 0.5 and a share of about -0.1,
        // so the property first backs away from its goal and later overshoots it.
        case Ease::BackInOut: {
            constexpr double s = 1.70158 * 1.525;
            double u = t * 2;
            if (u < 1) return 0.5 * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5 * (u * u * ((s + 1) * u + s) + 2);
        }
    }
    return t;
}

void Juggler::tweenTo(Clip& target, Prop prop, double to, double seconds, Ease ease, std::function<void()> done) {
    // The index stored is the one the push_back below will fill, so nothing may be added to
    // tweens_ in between.
    auto [at, fresh] = tweenAt_.try_emplace(TweenKey{&target, prop}, tweens_.size());
    if (!fresh) {
        tweens_[at->second].removed = true;  // taken over from where it is
        at->second = tweens_.size();
    }
    tweens_.push_back(Tween{&target, target.life(), prop, target.get(prop), to, ticksIn(seconds), 0, ease, std::move(done)});
}

void Juggler::tweenFromTo(Clip& target, Prop prop, double from, double to, double seconds, Ease ease,
                          std::function<void()> done) {
    target.set(prop, from);
    tweenTo(target, prop, to, seconds, ease, std::move(done));
}

bool Juggler::isTweening(const Clip& target, Prop prop) const {
    const auto at = tweenAt_.find(TweenKey{&target, prop});
    return at != tweenAt_.end() && tweens_[at->second].live();
}

void Juggler::stopTweens(const Clip& target) {
    for (const Prop prop : {Prop::X, Prop::Y, Prop::ScaleX, Prop::ScaleY, Prop::Rotation, Prop::Alpha}) {
        const auto at = tweenAt_.find(TweenKey{&target, prop});
        if (at == tweenAt_.end()) continue;
        tweens_[at->second].removed = true;
        tweenAt_.erase(at);
    }
}

void Juggler::delay(const Clip* owner, double seconds, std::function<void()> fn) {
    delayed_.push_back(Delayed{ownerOf(owner), ticksIn(seconds), std::move(fn)});
}

// A delay made by a tween's done is already in the list when moveDelayed runs, so this tick counts
// as its first.
void Juggler::advance() {
    moveTweens();
    moveDelayed();
}

bool Juggler::busy() const {
    return std::any_of(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.live(); }) ||
           std::any_of(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return !d.owner.gone(); });
}

long Juggler::ticksUntilDue() const {
    if (std::any_of(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.live(); })) return 1;
    long due = kNothingDue;
    // Calls whose owner has gone are passed over, so they don't wake the clock.
    for (const Delayed& d : delayed_)
        if (!d.owner.gone()) due = std::min<long>(due, std::max(d.remaining, 1));
    return due;
}

void Juggler::skip(long n) {
    // With n below ticksUntilDue() a waiting call keeps at least one tick: 30 remaining less 29
    // leaves 1, and the next advance runs it. Tweens need no step here, as a live one makes that
    // limit 1.
    for (Delayed& d : delayed_) d.remaining -= static_cast<int>(n);
}

void Juggler::moveTweens() {
    // Each finished tween's call is made only while its target is still there: an earlier call may remove it.
    std::vector<std::pair<Life, std::function<void()>>> finished;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (!t.live()) continue;
        ++t.elapsed;
        const double share = ease(t.ease, std::min(1.0, static_cast<double>(t.elapsed) / t.total));
        // The last tick sets the goal itself, so rounding in the easing can't leave the property
        // slightly off.
        t.target->set(t.prop, t.elapsed >= t.total ? t.to : t.from + (t.to - t.from) * share);
        if (t.elapsed >= t.total) {
            t.removed = true;
            if (t.done) finished.emplace_back(t.life, std::move(t.done));
        }
    }
    // Must come before the callbacks: they may start tweens, which need indexes that match. Those
    // tweens first move on the next tick.
    dropEnded();
    for (auto& [life, fn] : finished)
        if (!life.expired()) fn();
}

void Juggler::dropEnded() {
    // A clip freed may have left its address to a new one with tweens of its own: only an entry pointing
    // here goes.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        const auto at = tweenAt_.find(TweenKey{t.target, t.prop});
        if (!t.live()) {
            if (at != tweenAt_.end() && at->second == i) tweenAt_.erase(at);
            continue;
        }
        if (kept != i) {
            tweens_[kept] = std::move(t);
            // If entry 0 ended and entry 1 lives, the tween moves to 0 and its look-up must
            // follow.
            if (at != tweenAt_.end()) at->second = kept;
        }
        ++kept;
    }
    tweens_.resize(kept);
}

void Juggler::moveDelayed() {
    std::vector<std::pair<Owner, std::function<void()>>> due;
    // The functions are moved out first because a call may add to delayed_, which would upset this
    // loop.
    for (auto& d : delayed_)
        if (!d.owner.gone() && --d.remaining <= 0) due.emplace_back(d.owner, std::move(d.fn));
    std::erase_if(delayed_, [](const Delayed& d) { return d.owner.gone() || d.remaining <= 0; });
    // An earlier call may remove a later one's owner.
    for (auto& [owner, fn] : due)
        if (!owner.gone()) fn();
}

}  // namespace brindova
