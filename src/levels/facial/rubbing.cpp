/*
 * Fades face layers in or out while the tool rubs the face, one alpha step per tick of contact,
 * with the layer's own alpha as the record of progress. The dots end their treatment here, while
 * the ice hands over to the shower stage. ShowerAndTowel uses RubCheck and stepAlpha too, for
 * washing and drying.
 */
#include "levels/facial/rubbing.h"

#include <algorithm>
#include <cmath>

#include "levels/facial/shower_towel.h"

namespace brindova {

void stepAlpha(Clip& clip, double step) {
    // Rounding to six decimals drops leftovers such as 1e-15, which would pass the callers' tests
    // against 0 and 1 and cost another tick.
    const double v = std::round((clip.alpha() + step) * 1e6) / 1e6;
    clip.setAlpha(std::clamp(v, 0.0, 1.0));
}

RubCheck::RubCheck(const Clip& owner, const TreatmentKit& kit, std::function<void()> step)
    : kit_(kit), step_(std::move(step)), check_(owner, [this] { onTick(); }) {}

void RubCheck::onTick() {
    // Must come before step_, whose last call may arm the shower head or the towel; disarming
    // afterwards would leave that stage without an answer.
    kit_.spa.disarmTools();
    kit_.bar.show();
    if (kit_.hand.spot().overlaps(kit_.face)) step_();
}

Rubbing::Rubbing(Clip& screen, const TreatmentKit& kit, ShowerAndTowel& stages)
    : kit_(kit), stages_(stages), blackDots_(screen.need("mcPuncteNegre")),
      redness_(screen.need("mcRosalaPuncteNegre")), ice_(screen.need("IcyFace_cat_9")),
      dots_(screen, kit, [this] { rubDots(); }), icing_(screen, kit, [this] { rubIce(); }) {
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
    // From alpha 1 the dots need 100 touching ticks, the redness is full after 50, and the 101st
    // runs the ending.
    if (blackDots_.alpha() > 0) {
        redness_.show();
        stepAlpha(redness_, kDotsRednessStep);
        stepAlpha(blackDots_, -kDotsStep);
        kit_.bar.set(1 - blackDots_.alpha());
        return;
    }
    blackDots_.setAlpha(0);
    redness_.show();
    redness_.setAlpha(1);
    redness_.gotoAndPlay(2);
    dots_.stop();
    kit_.spa.finishTreatment();
    kit_.eyes.gotoAndStop(1);
}

void Rubbing::rubIce() {
    if (ice_.alpha() < 1) {
        stepAlpha(ice_, kIceStep);
        kit_.bar.set(ice_.alpha());
        return;
    }
    ice_.setAlpha(1);
    kit_.bar.hide();
    icing_.stop();
    stages_.addShowerStep();
    kit_.eyes.gotoAndStop(1);
}

}  // namespace brindova
