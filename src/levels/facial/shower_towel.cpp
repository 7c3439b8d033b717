/*
 * Carries a treatment through washing and drying: addShowerStep arms the shower head, a press on
 * it starts the wash, the end of the wash arms the towel, and the end of the drying calls
 * finishTreatment. The alpha of drops_ measures both stages, rising from 0 to 1 under the shower
 * and falling back under the towel. What to wash off is looked up in washes_ by the treatment
 * under way, so that index must hold until the wash is over.
 */
#include "levels/facial/shower_towel.h"

#include "audio/sounds_player.h"

namespace brindova {

ShowerAndTowel::ShowerAndTowel(Clip& screen, const TreatmentKit& kit)
    : screen_(screen), kit_(kit), hints_(screen.need("hints")), drops_(screen.need("waterDrops")),
      showerHead_(screen.need("mcDush")), towel_(screen.need("mcTowel")), washing_(screen, kit, [this] { wash(); }),
      drying_(screen, kit, [this] { dry(); }) {
    for (std::size_t i = 0; i < kTreatments.size(); ++i) {
        const Treatment& t = kTreatments[i];
        // Indexed like kTreatments; a treatment that names no layer or flaw keeps null there.
        if (!t.layer.empty()) washes_[i].layer = &screen.need(t.layer);
        if (!t.flaw.empty()) washes_[i].flaw = &screen.need(t.flaw);
    }
    hints_.gotoAndStop(kNoHint);
    // A hint rings the shower head or the towel; the finger must still reach them through it.
    hints_.setTouchable(false);
    drops_.hide();
    showerHead_.on(PointerKind::Press, screen, [this](PointerEvent&) { onShowerAction(); });
    towel_.on(PointerKind::Press, screen, [this](PointerEvent&) { onTowelAction(); });
}

SoundsManager& ShowerAndTowel::sound(const std::string& name) { return *SoundsPlayer::singleton().getSound(name); }

void ShowerAndTowel::muteSounds() {
    // Silenced and not stopped, so the next wash can find it playing and just raise the volume.
    sound("Shower").setVolume(0);
    sound("Dry").stop();
}

void ShowerAndTowel::hintLater(int frame) {
    picked_ = false;
    const int stage = ++stage_;
    screen_.stage().delay(&screen_, kHintSeconds, [this, stage, frame] {
        // If the shower of stage 1 is done within the 4 s, stage 2 has set picked_ back to false;
        // then 1 against 2 is what keeps the old hint away.
        if (stage == stage_ && !picked_) showHint(frame);
    });
}

void ShowerAndTowel::showHint(int frame) { hints_.gotoAndStop(frame); }

void ShowerAndTowel::addShowerStep() {
    hintLater(kShowerHint);
    drops_.setAlpha(0);
    drops_.show();
    showerArmed_ = true;
    kit_.hand.putDown();
}

void ShowerAndTowel::pickUp(Clip& place, Tool tool, RubCheck& rubbing) {
    // Cancels a hint still to come, while the next line clears one already showing.
    picked_ = true;
    showHint(kNoHint);
    place.hide();
    kit_.hand.hold(tool);
    rubbing.start();
}

void ShowerAndTowel::onShowerAction() {
    if (showerArmed_) pickUp(showerHead_, Tool::ShowerHead, washing_);
}

void ShowerAndTowel::wash() {
    SoundsManager& shower = sound("Shower");
    if (!shower.isPlaying) shower.play();
    shower.setVolume(kShowerVolume);
    const Treatment& washed = kTreatments[kit_.spa.underWay()];
    const Wash& w = washes_[kit_.spa.underWay()];
    if (drops_.alpha() < 1) {
        stepAlpha(drops_, kDropsStep);
        // At 0.015 a tick a full layer is gone on the 67th touching tick, while the drops take 100
        // to fill. A layer is required for each treatment that reaches the shower; the flaw may be
        // null.
        stepAlpha(*w.layer, -kWashStep);
        if (w.flaw) stepAlpha(*w.flaw, -kWashStep);
        kit_.bar.set(drops_.alpha());
        return;
    }
    drops_.setAlpha(1);
    w.layer->setAlpha(0);
    if (w.flaw) w.flaw->hide();
    // Another tick of this check would disarm the towel that addTowelStep is about to arm.
    washing_.stop();
    // Otherwise the head stays hidden until finishTreatment puts it back.
    if (washed.showerBackAtOnce) {
        showerHead_.show();
        muteSounds();
    }
    addTowelStep();
    kit_.hand.putDown();
    kit_.eyes.gotoAndStop(1);
}

void ShowerAndTowel::addTowelStep() {
    kit_.bar.hide();
    hintLater(kTowelHint);
    kit_.bar.set(0);
    towelArmed_ = true;
    sound("Shower").setVolume(0);
    showerArmed_ = false;
}

void ShowerAndTowel::onTowelAction() {
    if (!towelArmed_) return;
    pickUp(towel_, Tool::Towel, drying_);
    disarm();
}

void ShowerAndTowel::dry() {
    SoundsManager& shower = sound("Shower");
    if (shower.isPlaying) shower.setVolume(0);
    SoundsManager& whoosh = sound("Dry");
    if (!whoosh.isPlaying) whoosh.play();
    if (drops_.alpha() > 0) {
        stepAlpha(drops_, -kDropsStep);
        kit_.bar.set(1 - drops_.alpha());
        return;
    }
    drops_.setAlpha(0);
    drying_.stop();
    // This also stops the drying sound, empties the bar and frees the hand.
    kit_.spa.finishTreatment();
}

}  // namespace brindova
