#include "levels/facial/rubbing.h"

#include <algorithm>
#include <cmath>

#include "levels/facial/shower_towel.h"

namespace brindova {

void stepAlpha(Clip& clip, double step) {
    const double v = std::round((clip.alpha() + step) * 1e6) / 1e6;
    clip.setAlpha(std::clamp(v, 0.0, 1.0));
}

RubCheck::RubCheck(const Clip& owner, const TreatmentParts& parts, std::function<void()> step)
    : parts_(parts), step_(std::move(step)), check_(owner, [this] { onTick(); }) {}

void RubCheck::onTick() {
    parts_.spa.disarmTools();
    parts_.bar.show();
    if (parts_.hand.spot().overlaps(parts_.face)) step_();
}

Rubbing::Rubbing(Clip& screen, const TreatmentParts& parts, ShowerAndTowel& stages)
    : parts_(parts), stages_(stages), blackDots_(screen.need("mcPuncteNegre")),
      redness_(screen.need("mcRosalaPuncteNegre")), ice_(screen.need("IcyFace_cat_9")),
      dots_(screen, parts, [this] { rubDots(); }), icing_(screen, parts, [this] { rubIce(); }) {
    ice_.hide();
    ice_.setAlpha(0);
    redness_.hide();
    redness_.setAlpha(0);
}

void Rubbing::startIce() {
    ice_.setAlpha(0);
    ice_.show();
    icing_.start();
}

void Rubbing::rubDots() {
    if (blackDots_.alpha() > 0) {
        redness_.show();
        stepAlpha(redness_, kDotsRednessStep);
        stepAlpha(blackDots_, -kDotsStep);
        parts_.bar.set(1 - blackDots_.alpha());
        return;
    }
    blackDots_.setAlpha(0);
    redness_.show();
    redness_.setAlpha(1);
    redness_.gotoAndPlay(2);
    dots_.stop();
    parts_.spa.finishTreatment();
    parts_.eyes.gotoAndStop(1);
}

void Rubbing::rubIce() {
    if (ice_.alpha() < 1) {
        stepAlpha(ice_, kIceStep);
        parts_.bar.set(ice_.alpha());
        return;
    }
    ice_.setAlpha(1);
    parts_.bar.hide();
    icing_.stop();
    stages_.addShowerStep();
    parts_.eyes.gotoAndStop(1);
}

}  // namespace brindova
