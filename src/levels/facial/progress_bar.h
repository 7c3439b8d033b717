#pragma once

#include "platform/clip.h"
#include "platform/stage.h"

namespace brindova {

// How much of the stage under way is done: `progressBar` and its fill `pMask`, whose horizontal scale
// runs from 0 to 1.
class ProgressBar {
public:
    explicit ProgressBar(Clip& bar) : bar_(bar), fill_(bar.need("pMask")) {}

    static constexpr double kTweenSeconds = 0.5;

    void show() { bar_.show(); }
    void hide() { bar_.hide(); }
    void set(double share) { fill_.setScaleX(share); }
    void tweenTo(double share) { fill_.stage().tweenTo(fill_, Prop::ScaleX, share, kTweenSeconds); }
    [[nodiscard]] bool shown() const { return bar_.visible(); }
    [[nodiscard]] double share() const { return fill_.scaleX(); }

private:
    Clip& bar_;
    Clip& fill_;
};

}  // namespace brindova
