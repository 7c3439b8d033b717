#pragma once

#include <functional>

#include "levels/facial/treatment_host.h"
#include "platform/tick_check.h"

namespace brindova {

class ShowerAndTowel;

// A layer moved on by rubbing, checked on every tick from its start until it stops: no button answers
// meanwhile and the bar shows, touching or not, and the layer moves one step on each tick the tool's
// spot lies on the face.
class RubCheck {
public:
    RubCheck(const Clip& owner, const TreatmentKit& kit, std::function<void()> step);

    void start() { check_.start(); }
    void stop() { check_.stop(); }

private:
    void onTick();

    TreatmentKit kit_;
    std::function<void()> step_;
    TickCheck check_;
};

// The black dots rubbed away, leaving a redness that grows in twice as fast, and the icy face rubbed
// on, which the shower then washes off.
class Rubbing {
public:
    Rubbing(Clip& screen, const TreatmentKit& kit, ShowerAndTowel& stages);

    static constexpr double kDotsStep = 0.01;
    static constexpr double kDotsRednessStep = 0.02;
    static constexpr double kIceStep = 0.01;

    void startDots() { dots_.start(); }
    // The ice goes on from unseen.
    void startIce();

private:
    void rubDots();
    void rubIce();

    TreatmentKit kit_;
    ShowerAndTowel& stages_;
    Clip& blackDots_;
    Clip& redness_;
    Clip& ice_;
    RubCheck dots_;
    RubCheck icing_;
};

// Moves an alpha by a step, kept within 0 and 1 and free of the drift of repeated hundredths.
void stepAlpha(Clip& clip, double step);

}  // namespace brindova
