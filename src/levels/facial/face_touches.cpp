/*
 * Turns contact between the held tool's spot and parts of the face into finished treatments,
 * through checks that run on each tick once their start method is called. Touched pimples and
 * hairs are marked as activated, so a tool resting on one counts it once. The popping and plucking
 * checks end by calling finishTreatment, while the moustache and cucumber checks put the hand down
 * without calling it. The pimple and hair counters and the slice flags are set back nowhere here,
 * so they serve one run per screen object.
 */
#include "levels/facial/face_touches.h"

#include <string>

#include "audio/sounds_player.h"
#include "components/face_object.h"

namespace brindova {

FaceTouches::FaceTouches(Clip& screen, const TreatmentKit& kit, Clip& mouth)
    : kit_(kit), mouth_(mouth), moustache_(screen.need("musteata")), slices_(screen.need("animCastraveti")),
      popping_(screen, [this] { onAcneeTool(); }), plucking_(screen, [this] { onSpraneneTool(); }),
      waxing_(screen, [this] { onMusteata(); }), laying1_(screen, [this] { checkForCastraveti(1); }),
      laying2_(screen, [this] { checkForCastraveti(2); }) {
    Clip& suite = screen.need("mcAcneeSuite");
    // Clip names count from 1 and the arrays from 0, so mcCos_1 lands in pimples_[0].
    for (int n = 1; n <= kPimples; ++n) pimples_[n - 1] = &suite.need<FaceObject>("mcCos_" + std::to_string(n));
    for (int b = 1; b <= 2; ++b) {
        Brow& brow = brows_[b - 1];
        brow.clip = &screen.need("mcSpranceana" + std::to_string(b));
        for (int n = 1; n <= kHairs; ++n) brow.hairs[n - 1] = &brow.clip->need<FaceObject>("spar_" + std::to_string(n));
    }
    for (int eye = 1; eye <= 2; ++eye) {
        slicePlaces_[eye - 1] = &screen.need("hintCastravete_" + std::to_string(eye));
        slicePlaces_[eye - 1]->hide();
    }
}

void FaceTouches::onAcneeTool() {
    kit_.bar.show();
    Clip& spot = kit_.hand.spot();
    for (FaceObject* pimple : pimples_) {
        if (pimple->activated || !pimple->overlaps(spot)) continue;
        ++acneeCounter;
        kit_.eyes.gotoAndStop(3);
        mouth_.gotoAndStop(2);
        // The counter starts at 1, so the first pimple moves the bar to 2 / 10 = 0.2 and the ninth
        // to 10 / 10 = 1.
        kit_.bar.tweenTo(acneeCounter / 10.0);
        pimple->play();
        pimple->activated = true;
        if (acneeCounter == 2) SoundsPlayer::singleton().play("Ouch");
    }
    // Nine pimples bring the counter to 10, the first value above kPimples.
    if (acneeCounter <= kPimples) return;
    kit_.spa.finishTreatment();
    popping_.stop();
}

void FaceTouches::startEyebrows() {
    sum = 0;
    plucking_.start();
}

void FaceTouches::pluck(const Brow& brow, int& counter) {
    Clip& spot = kit_.hand.spot();
    for (FaceObject* hair : brow.hairs) {
        if (hair->activated || !hair->overlaps(spot)) continue;
        ++counter;
        // The sum dates from the start of the tick, so the first hair gives 2 / 32 = 0.0625, and
        // hairs plucked in the same tick share one target.
        kit_.bar.tweenTo(sum / 32.0);
        hair->hide();
        hair->activated = true;
        // A brow's count is 2 at its first hair; aouch keeps the other brow's first hair silent.
        if (counter == 2 && !aouch) {
            SoundsPlayer::singleton().play("Ouch");
            aouch = true;
        }
    }
}

void FaceTouches::onSpraneneTool() {
    kit_.bar.show();
    // Taken before this tick's hairs count: the treatment ends on the tick after the 29th hair.
    sum = spranceneCounter1 + spranceneCounter2;
    pluck(brows_[0], spranceneCounter1);
    pluck(brows_[1], spranceneCounter2);
    if (sum < kHairsDone) return;
    kit_.spa.finishTreatment();
    plucking_.stop();
    // Two starting counts and 29 hairs make 31, so up to three of the 32 hairs may still be there
    // and go with their brow clips.
    for (const Brow& brow : brows_) brow.clip->hide();
}

void FaceTouches::onMusteata() {
    // Anywhere on her face, not only on the moustache itself.
    if (!kit_.hand.spot().overlaps(kit_.face)) return;
    moustache_.gotoAndStop(2);
    waxing_.stop();
    SoundsPlayer::singleton().play("Auch");
    kit_.hand.putDown();
    // Ticked at once; the treatment itself ends when the removal has played (it calls finishTreatment).
    kit_.spa.tickUnderWay();
}

void FaceTouches::startCucumbers() {
    for (Clip* place : slicePlaces_) place->show();
    laying1_.start();
    laying2_.start();
}

void FaceTouches::checkForCastraveti(int eye) {
    Clip& place = *slicePlaces_[eye - 1];
    bool& laid = eye == 1 ? onCastraveteOchi1 : onCastraveteOchi2;
    if (place.overlaps(kit_.hand.spot())) {
        place.gotoAndStop(2);
        // The first contact with this eye uses up a slice; at the second eye the hand already
        // holds just one and keeps showing it until putDown.
        if (!laid) {
            laid = true;
            if (kit_.hand.tool() == Tool::TwoCucumberSlices) kit_.hand.hold(Tool::OneCucumberSlice);
        }
        kit_.eyes.gotoAndStop(2);
    }
    // Each eye has its own check, and whichever finds both slices laid does the ending for both.
    if (!onCastraveteOchi1 || !onCastraveteOchi2) return;
    kit_.hand.putDown();
    laying1_.stop();
    laying2_.stop();
    slices_.play();
    for (Clip* p : slicePlaces_) p->hide();
}

}  // namespace brindova
