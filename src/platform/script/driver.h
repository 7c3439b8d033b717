#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/stage.h"

namespace brindova {

// Plays the player's part: taps, swipes and drags on controls found by instance path, at canvas
// coordinates, and the passing of time. Used by the tests and by scripted runs alike.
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

    // Press and, one tick later, release at the same place.
    void tap(const std::string& path);
    void tapAt(Point canvas);
    void press(const std::string& path) { pressAt(centreOfCanvas(path)); }
    void release(const std::string& path) { releaseAt(centreOfCanvas(path)); }
    void move(const std::string& path) { moveAt(centreOfCanvas(path)); }
    void pressAt(Point canvas);
    void releaseAt(Point canvas);
    void moveAt(Point canvas);
    // A quick drag of 200 canvas units from the clip's centre; dx and dy are -1, 0 or +1.
    void swipe(const std::string& path, int dx, int dy);

    // Runs ticks; `afterTick` is called after each (the headless backend moves its clock there).
    void ticks(int n);
    void seconds(double s) { ticks(ticksIn(s)); }
    void setAfterTick(std::function<void()> fn) { afterTick_ = std::move(fn); }
    void setRoots(std::function<std::vector<Clip*>()> roots) { roots_ = std::move(roots); }

private:
    [[nodiscard]] Point centreOfCanvas(const std::string& path) const;
    Stage& stage_;
    std::function<std::vector<Clip*>()> roots_;
    std::function<void()> afterTick_;
};

}  // namespace brindova
