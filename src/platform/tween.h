#pragma once

#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

#include "platform/clip.h"
#include "platform/handlers.h"

namespace brindova {

// The stage's clock: game time is counted in ticks, so a run plays the same every time.
inline constexpr int kTicksPerSecond = 30;

// Ticks in `seconds` of game time (at least one).
int ticksIn(double seconds);

enum class Ease { Linear, QuadOut, BackInOut };

// The eased share of the way at time t (0..1).
double ease(Ease kind, double t);

// What moves on the stage's clock besides the frames: tweens of a clip's placement and calls made later.
// The stage owns one and moves it on once a tick, after the per-tick handlers; each tween ends with its
// clip, each call with its owner, so nothing here runs for a screen that has gone.
//
// A screen reaches it through its stage. Growing a popup in, then going on a second later:
//
//     stage().tweenTo(popup, Prop::ScaleX, 1, 0.5);
//     stage().tweenTo(popup, Prop::ScaleY, 1, 0.5, Ease::QuadOut, [this] { popupLanded(); });
//     stage().delay(this, 1, [this] { next(); });  // not run if this screen has gone by then
//
// A new tween of a property already on the move takes it over from where it is, so a button tapped again
// mid-animation never jumps.
class Juggler {
public:
    // Animates a property of `target` to `to` over `seconds`, then calls `done` if the target is still there.
    void tweenTo(Clip& target, Prop prop, double to, double seconds, Ease ease = Ease::QuadOut,
                 std::function<void()> done = {});
    // As tweenTo, but sets the property to `from` first.
    void tweenFromTo(Clip& target, Prop prop, double from, double to, double seconds, Ease ease = Ease::QuadOut,
                     std::function<void()> done = {});
    [[nodiscard]] bool isTweening(const Clip& target, Prop prop) const;
    void stopTweens(const Clip& target);

    // Runs `fn` once after `seconds`, unless `owner` is gone by then; a null owner is the stage itself.
    void delay(const Clip* owner, double seconds, std::function<void()> fn);

    // One tick: every tween moves on (those that end call their `done`), then the calls that are due run.
    void advance();
    // Whether a tween or a call is waiting, so the clock must run.
    [[nodiscard]] bool busy() const;
    // Ticks until the next that changes anything: 1 while a tween moves, else the ticks to the earliest
    // call, else `kNothingDue`.
    static constexpr long kNothingDue = std::numeric_limits<long>::max();
    [[nodiscard]] long ticksUntilDue() const;
    // Moves the calls on by `n` ticks in which nothing is due (fewer than ticksUntilDue()).
    void skip(long n);

private:
    struct Tween {
        Clip* target;
        Life life;
        Prop prop;
        double from, to;
        int total, elapsed = 0;
        Ease ease;
        std::function<void()> done;
        bool removed = false;
        [[nodiscard]] bool live() const { return !removed && !life.expired(); }
    };
    // A tween's place in `tweens_` by its clip and property: starting one is a look-up however many run.
    struct TweenKey {
        const Clip* clip;
        Prop prop;
        bool operator==(const TweenKey&) const = default;
    };
    struct TweenKeyHash {
        std::size_t operator()(const TweenKey& k) const {
            return std::hash<const void*>()(k.clip) * 8 + static_cast<std::size_t>(k.prop);
        }
    };
    struct Delayed {
        Owner owner;
        int remaining;
        std::function<void()> fn;
    };

    void moveTweens();
    // Drops the tweens that ended, keeping the look-up in step with where the others move to.
    void dropEnded();
    void moveDelayed();

    std::vector<Tween> tweens_;
    std::unordered_map<TweenKey, std::size_t, TweenKeyHash> tweenAt_;
    std::vector<Delayed> delayed_;
};

}  // namespace brindova
