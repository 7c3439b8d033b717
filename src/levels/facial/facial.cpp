#include "levels/facial/facial.h"

#include <numeric>

#include "audio/sounds_player.h"
#include "levels/facial/treatments.h"

namespace brindova {
namespace {

const CategoryStripSettings kStrip{700, 0.5, 2, false};
const FinishSettings kFinish{false, {"Happy"}, "Facial", false, "mcBackMeniu", false};

}  // namespace

Facial* Facial::instance_ = nullptr;

Facial::Facial(const ClipInit& init, LevelHost& host)
    : LevelScreen(init, host), buttons_(need("buttons")), eyes_(need("eyes")), mouth_(need("mouth")),
      maskZone_(need("maskZone")), zonaOchi_(need("zonaOchi")), cursor_(*this), bar_(need("progressBar")),
      painting_(*this), rubbing_(*this), stages_(*this), touches_(*this), checkList_(*this),
      eyeCheck_(*this, [this] { checkEyes(); }) {
    gotoAndStop(1);
    SoundsPlayer::singleton().bindMusicButton(need("music_button"));
    bar_.hide();
    bar_.set(0);
    Clip& hints = need("hints");
    hints.gotoAndStop(ShowerAndTowel::kNoHint);
    // A hint rings the shower head or the towel; the finger must still reach them through it.
    hints.setTouchable(false);
    setUpStrip(kStrip);
    Clip& ice = need("IcyFace_cat_9");
    ice.hide();
    ice.setAlpha(0);
    need("waterDrops").hide();
    need("hintCastravete_1").hide();
    need("hintCastravete_2").hide();
    Clip& redness = need("mcRosalaPuncteNegre");
    redness.hide();
    redness.setAlpha(0);
    setUpFinish(kFinish);
    // Leaving in the middle of a wash leaves no shower running on the next screen.
    finish().setBeforeLeaving(muteSounds);
    for (const Treatment& t : kTreatments) buttons_.need(t.button).on(PointerKind::Press, this, &Facial::onToolButton);
    addEventListenersToObects();
    host.uploadCookies();
}

SoundsManager& Facial::sound(const std::string& name) { return *SoundsPlayer::singleton().getSound(name); }

void Facial::muteSounds() {
    sound("Shower").setVolume(0);
    sound("Dry").stop();
}

bool Facial::isArmed(const std::string& control) const {
    if (control == "mcDush") return dushArmed_;
    if (control == "mcTowel") return towelArmed_;
    for (std::size_t i = 0; i < kTreatments.size(); ++i)
        if (kTreatments[i].button == control) return toolArmed_[i];
    return false;
}

void Facial::onToolButton(PointerEvent& event) {
    for (std::size_t i = 0; i < kTreatments.size(); ++i)
        if (kTreatments[i].button == event.current->name() && toolArmed_[i]) pickUp(i);
}

void Facial::pickUp(std::size_t index) {
    const Treatment& t = kTreatments[index];
    if (!t.pickSound.empty()) SoundsPlayer::singleton().play(std::string(t.pickSound));
    underWay_ = index;
    hold(t.tool);
    // The tool is in the hand now.
    if (!t.staysInRow) buttons_.need(t.button).hide();
    if (t.disarmsAtOnce) removeToolListeners();
    switch (t.check) {
        case Check::Painting:
            painting_.pickUp();
            break;
        case Check::RubbedOn: {
            Clip& layer = need(t.layer);
            layer.setAlpha(0);
            layer.show();
            rubbing_.start();
            break;
        }
        case Check::RubbedOff:
            rubbing_.start();
            break;
        case Check::Pimples:
            touches_.startPimples();
            break;
        case Check::Eyebrows:
            touches_.startEyebrows();
            break;
        case Check::Moustache:
            touches_.startMoustache();
            break;
        case Check::Cucumbers:
            need("hintCastravete_1").show();
            need("hintCastravete_2").show();
            touches_.startCucumbers();
            break;
    }
}

void Facial::hold(Tool tool) {
    if (tool == Tool::ShowerHead) need("mcDush").hide();
    if (tool == Tool::Towel) need("mcTowel").hide();
    cursor_.hold(tool);
    eyeCheck_.start();
}

void Facial::setCursorDefault() { cursor_.putDown(); }

void Facial::checkEyes() {
    if (!cursor_.holding() || eyes_.currentFrame() == 3) return;
    eyes_.gotoAndStop(cursor_.spot().overlaps(zonaOchi_) ? 2 : 1);
}

void Facial::removeToolListeners() {
    toolArmed_.fill(false);
    dushArmed_ = false;
    towelArmed_ = false;
}

void Facial::addEventListenersToObects() {
    for (std::size_t i = 0; i < kTreatments.size(); ++i) {
        toolArmed_[i] = stepsUsed[i] == 0;
        buttons_.need(kTreatments[i].button).show();
    }
    need("mcDush").show();
    need("mcTowel").show();
}

void Facial::finishTowelStep() {
    muteSounds();
    bar_.hide();
    bar_.set(0);
    if (underWay_) {
        const Treatment& done = kTreatments[*underWay_];
        stepsUsed[*underWay_] = 1;
        if (!done.doneLine.empty()) SoundsPlayer::singleton().play(std::string(done.doneLine));
        if (done.staysInRow) buttons_.need(done.button).gotoAndStop(2);
    }
    // Whatever was treated, the sparkle shows on the face.
    endStepAnimation(maskZone_.x(), maskZone_.y());
    rubbing_.stop();
    addEventListenersToObects();
    setCursorDefault();
    eyes_.gotoAndStop(1);
    // After the ninth: the popup, with nothing armed any more.
    if (std::accumulate(stepsUsed.begin(), stepsUsed.end(), 0) == static_cast<int>(kTreatments.size()))
        finish().showCongrats();
}

void Facial::endStepAnimation(double x, double y) { finish().endStepAnimation(x, y); }

}  // namespace brindova
