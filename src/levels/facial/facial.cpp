/*
 * Ties the spa together: a press on an armed button picks up a tool, the matching helper runs the
 * treatment, and finishTreatment records it and arms the buttons that remain. The helpers work on
 * the same cursor, bar and eyes through kit_ and report back through the TreatmentHost interface.
 * The two ends are linked by underWay_, since finishTreatment marks whatever index pickUp stored
 * last. The lasting record is stepsUsed; toolArmed_ is rebuilt from it and can be cleared without
 * losing progress.
 */
#include "levels/facial/facial.h"

#include <numeric>

#include "audio/sounds_player.h"

namespace brindova {
namespace {

constexpr CategoryStripSettings kStrip{.pageWidth = 700, .pageTime = 0.5, .lastPage = 2, .clickOnOpen = false};
// No photo here: the popup comes straight after the ninth treatment.
const FinishSettings kFinish{.photo = false,
                             .congrats = {"Happy"},
                             .replayLabel = "Facial",
                             .sparkleShift = false,
                             .homeButton = "mcBackMeniu",
                             .homeOnTap = false};

}  // namespace

Facial* Facial::instance_ = nullptr;

// Members are built in their declared order: the clips, cursor and bar come before kit_, which is
// made from them, and kit_ before the helpers that take it.
Facial::Facial(const ClipInit& init, LevelHost& host)
    : LevelScreen(init, host), eyes_(need("eyes")), maskZone_(need("maskZone")), zonaOchi_(need("zonaOchi")),
      cursor_(*this), bar_(need("progressBar")),
      kit_{.spa = *this, .hand = cursor_, .bar = bar_, .face = maskZone_, .eyes = eyes_}, stages_(*this, kit_),
      painting_(*this, kit_, stages_), rubbing_(*this, kit_, stages_), touches_(*this, kit_, need("mouth")),
      checkList_(*this, stepsUsed), eyeCheck_(*this, [this] { checkEyes(); }) {
    gotoAndStop(1);
    SoundsPlayer::singleton().bindMusicButton(need("music_button"));
    bar_.hide();
    bar_.set(0);
    setUpStrip(kStrip);
    setUpFinish(kFinish);
    // Leaving in the middle of a wash leaves no shower running on the next screen.
    finish().setBeforeLeaving(ShowerAndTowel::muteSounds);
    Clip& row = need("buttons");
    // The listeners are added once here; toolArmed_ decides at each press whether it acts.
    for (std::size_t i = 0; i < kTreatments.size(); ++i) {
        toolButtons_[i] = &row.need(kTreatments[i].button);
        toolButtons_[i]->on(PointerKind::Press, this, &Facial::onToolButton);
    }
    addEventListenersToObects();
    host.uploadCookies();
}

bool Facial::isArmed(const std::string& control) const {
    if (control == "mcDush") return stages_.showerArmed();
    if (control == "mcTowel") return stages_.towelArmed();
    for (std::size_t i = 0; i < kTreatments.size(); ++i)
        if (kTreatments[i].button == control) return toolArmed_[i];
    // Any other control of the spa answers as it always does.
    return true;
}

void Facial::onToolButton(PointerEvent& event) {
    for (std::size_t i = 0; i < kTreatments.size(); ++i)
        if (toolButtons_[i] == event.current && toolArmed_[i]) pickUp(i);
}

void Facial::pickUp(std::size_t index) {
    const Treatment& t = kTreatments[index];
    if (!t.pickSound.empty()) SoundsPlayer::singleton().play(std::string(t.pickSound));
    // Stored before the treatment starts, because the shower asks for it through underWay and
    // finishTreatment marks it.
    underWay_ = index;
    cursor_.hold(t.tool);
    // From the first tool on, for the rest of the visit.
    eyeCheck_.start();
    // The tool is in the hand now.
    if (!t.staysInRow) toolButtons_[index]->hide();
    // Without this flag the buttons stay armed until the helper's own check calls disarmTools, as
    // the rubbing does on its first tick.
    if (t.disarmsAtOnce) disarmTools();
    switch (t.check) {
        case Check::Painting:
            painting_.pickUp(index);
            break;
        case Check::RubbedOff:
            rubbing_.startDots();
            break;
        case Check::RubbedOn:
            rubbing_.startIce();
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
            touches_.startCucumbers();
            break;
    }
}

void Facial::checkEyes() {
    // Frame 3 is set when a pimple pops; leaving it alone here holds the wince until
    // finishTreatment goes back to frame 1.
    if (!cursor_.holding() || eyes_.currentFrame() == 3) return;
    eyes_.gotoAndStop(cursor_.spot().overlaps(zonaOchi_) ? 2 : 1);
}

void Facial::disarmTools() {
    // The rubbing and painting checks come here on every tick they run, so this just clears flags
    // and leaves stepsUsed alone.
    toolArmed_.fill(false);
    stages_.disarm();
}

void Facial::addEventListenersToObects() {
    for (std::size_t i = 0; i < kTreatments.size(); ++i) {
        // A finished treatment has its button shown as well, but a press on it does nothing.
        toolArmed_[i] = stepsUsed[i] == 0;
        toolButtons_[i]->show();
    }
    // Shows the shower head and the towel without arming them; their own stages do that.
    stages_.putBack();
}

void Facial::finishTreatment() {
    ShowerAndTowel::muteSounds();
    bar_.hide();
    bar_.set(0);
    if (underWay_) {
        const Treatment& done = kTreatments[*underWay_];
        // Marked before addEventListenersToObects runs below, which would otherwise arm this
        // treatment again. The 1 is set, not added, so the moustache, already ticked by
        // tickUnderWay, still counts once.
        stepsUsed[*underWay_] = 1;
        if (!done.doneLine.empty()) SoundsPlayer::singleton().play(std::string(done.doneLine));
        if (done.staysInRow) toolButtons_[*underWay_]->gotoAndStop(2);
    }
    // Whatever was treated, the sparkle shows on the face.
    finish().endStepAnimation(maskZone_.x(), maskZone_.y());
    addEventListenersToObects();
    cursor_.putDown();
    eyes_.gotoAndStop(1);
    // After the ninth: the popup, with nothing armed any more.
    if (std::accumulate(stepsUsed.begin(), stepsUsed.end(), 0) == static_cast<int>(kTreatments.size()))
        finish().showCongrats();
}

}  // namespace brindova
