#pragma once

#include "platform/clip.h"

namespace brindova {

// A burst of stars that plays once and removes itself on its frame 42.
class SparkEffect : public Clip {
public:
    explicit SparkEffect(const ClipInit& init);

    static constexpr int kLastFrame = 42;

    // Puts a new sparkle on top of `screen` at (x, y) in the screen's coordinates, shifted right by
    // half its own width where `shiftByHalfWidth`, and plays "Sparkle".
    static SparkEffect& burst(Clip& screen, double x, double y, bool shiftByHalfWidth);
};

}  // namespace brindova
