#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/stage.h"

namespace brindova {

// Plays the player's part: taps, swipes and drags on controls found by instance path, where a finger
// could reach them, or at canvas coordinates, and the passing of time. Used by the tests and by scripted
// runs alike.
class Driver {
public:
    // `roots` gives the clips a path is looked up in, first match wins; by default the stage's root.
    explicit Driver(Stage& stage, std::function<std::vector<Clip*>()> roots = {});

    // The clip at a path of instance names, or nullptr.
    [[nodiscard]] Clip* find(const std::string& path) const;
    // As find, but a missing clip is an ArtError naming the path.
    [[nodiscard]] Clip& need(const std::string& path) const;
    // The centre of a clip's box on the screen; an ArtError where it shows nothing.
    [[nodiscard]] Point centreOf(const std::string& path) const;
    [[nodiscard]] Point toScreen(Point canvas) const;

    // Where a finger would touch the clip at a path: a point on the screen where a press lands on the clip
    // or on one it holds (the centre of its box where that will do, else the first of a small grid over
    // the part of its box on the screen), in canvas coordinates; otherwise why there is none
    // ("cat_4 lies off the screen", "cat_4 is covered by INGPop").
    // A finger dragged there (`over`) needs only a point of the clip on the screen: it is over the place
    // whatever lies on top (the spa's pimples lie under its mask zone), though a point where it would
    // land on the clip comes first.
    struct Aim {
        std::optional<Point> at;
        std::string why;
    };
    [[nodiscard]] Aim aim(const std::string& path, bool over = false) const;

    // Steps by path touch where `aim` says, and are an ArtError naming why where no finger could.
    // Press and, one tick later, release at the same place.
    void tap(const std::string& path);
    void tapAt(Point canvas);
    void press(const std::string& path) { pressAt(aimAt(path)); }
    void release(const std::string& path) { releaseAt(aimAt(path)); }
    void move(const std::string& path) { moveAt(aimAt(path, true)); }
    void pressAt(Point canvas);
    void releaseAt(Point canvas);
    void moveAt(Point canvas);
    // The finger lifted where it is (the control it pressed may be gone by now).
    void lift();
    // A quick drag of 200 canvas units from where `aim` says; dx and dy are -1, 0 or +1.
    void swipe(const std::string& path, int dx, int dy);

    // Runs ticks; `afterTick` is called after each (the headless backend moves its clock there).
    void ticks(int n);
    void seconds(double s) { ticks(ticksIn(s)); }
    void setAfterTick(std::function<void()> fn) { afterTick_ = std::move(fn); }
    void setRoots(std::function<std::vector<Clip*>()> roots) { roots_ = std::move(roots); }

private:
    [[nodiscard]] Point aimAt(const std::string& path, bool over = false) const;
    Stage& stage_;
    std::function<std::vector<Clip*>()> roots_;
    std::function<void()> afterTick_;
};

}  // namespace brindova
