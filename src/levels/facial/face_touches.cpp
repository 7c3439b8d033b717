#include "levels/facial/face_touches.h"

#include <string>

#include "audio/sounds_player.h"
#include "components/face_object.h"
#include "levels/facial/facial.h"
#include "levels/facial/treatments.h"

namespace brindova {

FaceTouches::FaceTouches(Facial& level)
    : level_(level), pimples_(level, [this] { onAcneeTool(); }), eyebrows_(level, [this] { onSpraneneTool(); }),
      moustache_(level, [this] { onMusteata(); }), cucumber1_(level, [this] { checkForCastraveti1(); }),
      cucumber2_(level, [this] { checkForCastraveti2(); }) {}

void FaceTouches::onAcneeTool() {
    level_.bar().show();
    Clip& spot = level_.cursor().spot();
    Clip& suite = level_.need("mcAcneeSuite");
    for (int n = 1; n <= kPimples; ++n) {
        auto& pimple = suite.need<FaceObject>("mcCos_" + std::to_string(n));
        if (pimple.activated || !pimple.overlaps(spot)) continue;
        ++acneeCounter;
        level_.eyes().gotoAndStop(3);
        level_.mouth().gotoAndStop(2);
        level_.bar().tweenTo(acneeCounter / 10.0);
        pimple.play();
        pimple.activated = true;
        if (acneeCounter == 2) SoundsPlayer::singleton().play("Ouch");
    }
    if (acneeCounter <= kPimples) return;
    level_.finishTowelStep();
    pimples_.stop();
}

void FaceTouches::startEyebrows() {
    sum = 0;
    eyebrows_.start();
}

void FaceTouches::pluck(Clip& brow, int& counter) {
    Clip& spot = level_.cursor().spot();
    for (int n = 1; n <= kHairs; ++n) {
        auto& hair = brow.need<FaceObject>("spar_" + std::to_string(n));
        if (hair.activated || !hair.overlaps(spot)) continue;
        ++counter;
        level_.bar().tweenTo(sum / 32.0);
        hair.hide();
        hair.activated = true;
        if (counter == 2 && !aouch) {
            SoundsPlayer::singleton().play("Ouch");
            aouch = true;
        }
    }
}

void FaceTouches::onSpraneneTool() {
    level_.bar().show();
    // Taken before this tick's hairs count: the treatment ends on the tick after the 29th hair.
    sum = spranceneCounter1 + spranceneCounter2;
    Clip& brow1 = level_.need("mcSpranceana1");
    Clip& brow2 = level_.need("mcSpranceana2");
    pluck(brow1, spranceneCounter1);
    pluck(brow2, spranceneCounter2);
    if (sum < kHairsDone) return;
    level_.finishTowelStep();
    eyebrows_.stop();
    brow1.hide();
    brow2.hide();
}

void FaceTouches::onMusteata() {
    // Anywhere on her face, not only on the moustache itself.
    if (!level_.cursor().spot().overlaps(level_.maskZone())) return;
    level_.need("musteata").gotoAndStop(2);
    moustache_.stop();
    SoundsPlayer::singleton().play("Auch");
    level_.setCursorDefault();
    // Ticked at once; the treatment itself ends when the removal has played (it calls finishTowelStep).
    level_.tickUnderWay();
}

void FaceTouches::startCucumbers() {
    cucumber1_.start();
    cucumber2_.start();
}

void FaceTouches::checkForCastraveti(int eye) {
    Clip& place = level_.need("hintCastravete_" + std::to_string(eye));
    bool& laid = eye == 1 ? onCastraveteOchi1 : onCastraveteOchi2;
    if (place.overlaps(level_.cursor().spot())) {
        place.gotoAndStop(2);
        if (!laid) {
            laid = true;
            if (level_.cursor().tool() == Tool::TwoCucumberSlices) level_.hold(Tool::OneCucumberSlice);
        }
        level_.eyes().gotoAndStop(2);
    }
    if (!onCastraveteOchi1 || !onCastraveteOchi2) return;
    level_.setCursorDefault();
    cucumber1_.stop();
    cucumber2_.stop();
    level_.need("animCastraveti").play();
    level_.need("hintCastravete_1").hide();
    level_.need("hintCastravete_2").hide();
}

}  // namespace brindova
