#pragma once

#include "levels/facial/tick_check.h"

namespace brindova {

class Clip;
class Facial;

// The rubbing check (`onAlphahandeler`), on every tick while the hand holds the black dots' brush, the
// ice, the shower or the towel: each tick the spot lies on the face moves one layer a step on, by the
// tool held, until the layer is through.
class Rubbing {
public:
    explicit Rubbing(Facial& level);

    static constexpr double kDotsStep = 0.01;       // the black dots fade
    static constexpr double kDotsRednessStep = 0.02;  // the redness they leave grows in twice as fast
    static constexpr double kIceStep = 0.01;
    static constexpr double kDropsStep = 0.01;      // the water drops build up, and dry
    static constexpr double kWashStep = 0.015;      // the mask and its flaw wash off
    static constexpr double kShowerVolume = 0.5;

    void start() { check_.start(); }
    void stop() { check_.stop(); }
    [[nodiscard]] bool running() const { return check_.running(); }

    void onAlphahandeler();

private:
    void rubBlackDots();
    void rubIce();
    void wash();
    void dry();

    Facial& level_;
    TickCheck check_;
};

// Moves an alpha by a step, kept within 0 and 1 and free of the drift of repeated hundredths.
void stepAlpha(Clip& clip, double step);

}  // namespace brindova
