/*
 * Takes the player through the care steps by counting the spots a tool has treated against the
 * total for the step. countSpots fills the totals, updateStep wires the tools, a tap on one puts
 * it in the hand, and each tick then moves the cursor and works on the spots under it. When the
 * count reaches the total, endStep puts the tool back and moves to the next step, or on to the
 * polish after the last. A tool is in use exactly while currentObject_ is set.
 */
#include "levels/manicure/care_steps.h"

#include "audio/sounds_player.h"
#include "components/face_object.h"
#include "levels/manicure/name_fields.h"
#include "platform/stage.h"

namespace brindova {

CareSteps::CareSteps(Clip& screen, FinishSequence& finish, std::function<void()> enterPolish)
    : screen_(screen), finish_(finish), enterPolish_(std::move(enterPolish)), body_(screen.need("body")),
      buttons_(screen.need("buttons")), mouseC_(screen.need("mouseC")), progressBar_(screen.need("progressBar")),
      pMask_(progressBar_.need("pMask")), hints_(screen.need("mcHintsManicure")) {
    // The cursor rides under the finger: taps go through it to what lies below.
    mouseC_.setTouchable(false);
}

int CareSteps::countOf(const Counts& counts, int step) {
    return step >= 0 && step < static_cast<int>(counts.size()) ? counts[static_cast<std::size_t>(step)] : 0;
}

// Run once, before a tool is used: the totals add up, and a step with a total of 0 does no work.
// The tool's name picks the array and the step, so a tool alpha_1 with spots alpha_1_1 to
// alpha_1_4 makes entry 1 of the fading array 4.
void CareSteps::countSpots() {
    for (const auto& tool : buttons_.children()) {
        const bool fades = nameHas(tool->name(), "alpha");
        if (!fades && !nameHas(tool->name(), "over")) continue;
        const int step = secondField(tool->name());
        if (step < 0 || step >= static_cast<int>(stepsAlphaArray_.size())) continue;
        Counts& counts = fades ? stepsAlphaArray_ : stepsOverArray_;
        for (const auto& spot : body_.children())
            if (secondField(spot->name()) == step) ++counts[static_cast<std::size_t>(step)];
    }
}

void CareSteps::updateStep() {
    for (const auto& tool : buttons_.children()) {
        const std::string& name = tool->name();
        if (secondField(name) == currentStep_ && (nameHas(name, "alpha") || nameHas(name, "over")))
            tool->on(PointerKind::Tap, this, &CareSteps::onTool);
    }
    if (currentStep_ > kSteps) enterPolish_();
}

void CareSteps::onTool(PointerEvent& event) {
    // Whichever tool was tapped, it does the current step's work.
    mouseC_.gotoAndStop(currentStep_);
    mouseC_.show();
    currentObjectHitZone_ = &mouseC_.need("hitZone");
    progressBar_.show();
    currentStepNr_ = 0;
    event.current->hide();
    currentObject_ = event.current;
}

void CareSteps::onTick() {
    moveCursor();
    if (currentObject_ == nullptr) return;
    if (alphaCount(currentStep_) != 0) fade();
    // Checked again because fade may just have ended the step; touch would otherwise work for the
    // next one with no tool in the hand. showHint still runs on that tick, and so moves on to the
    // next step's hint.
    if (currentObject_ != nullptr && overCount(currentStep_) != 0) touch();
    showHint();
}

void CareSteps::moveCursor() {
    const Clip* space = mouseC_.parent();
    const Point p = space->globalToLocal(screen_.stage().pointerPosition());
    mouseC_.setPosition(p.x, p.y);
}

void CareSteps::fade() {
    // Every dry spot under the tool fades, whatever its step; the bar grows with each, uncapped.
    for (const auto& child : body_.children()) {
        auto* spot = dynamic_cast<FaceObject*>(child.get());
        if (spot == nullptr || spot->activated || !nameHas(spot->name(), "alpha")) continue;
        if (!spot->overlaps(*currentObjectHitZone_)) continue;
        spot->setAlpha(spot->alpha() - kFadePerTick);
        pMask_.setScaleX(pMask_.scaleX() + kBarPerFadingSpot);
        // A spot counts once its alpha has dropped below 0. From 1, at 0.02 a tick, that takes
        // about 51 ticks and adds about 0.25 to the bar, so four such spots roughly fill it.
        if (spot->alpha() >= 0) continue;
        spot->setAlpha(0);
        ++currentStepNr_;
        spot->activated = true;
        if (currentStepNr_ == alphaCount(currentStep_)) {
            // The loop must stop here: endStep has cleared the tool and the count.
            endStep();
            return;
        }
    }
}

void CareSteps::touch() {
    const int count = overCount(currentStep_);
    for (const auto& child : body_.children()) {
        auto* spot = dynamic_cast<FaceObject*>(child.get());
        if (spot == nullptr || spot->activated || !nameHas(spot->name(), "over")) continue;
        if (secondField(spot->name()) != currentStep_ || !spot->overlaps(*currentObjectHitZone_)) continue;
        if (currentStep_ == kPusherStep) {
            mouseC_.children().front()->gotoAndPlay(2);
            SoundsPlayer::singleton().play("Nails");
        }
        spot->hide();
        ++currentStepNr_;
        // The division has no zero case, as onTick calls touch for a nonzero total. The third of
        // four spots sends the bar to 0.75.
        screen_.stage().tweenTo(pMask_, Prop::ScaleX, static_cast<double>(currentStepNr_) / count, kBarSeconds);
        spot->activated = true;
        if (currentStepNr_ == count) {
            if (currentStep_ == kSteps) SoundsPlayer::singleton().play("MuchBetter");
            endStep();
            return;
        }
    }
}

void CareSteps::endStep() {
    mouseC_.hide();
    progressBar_.hide();
    currentObject_->show();
    currentObject_ = nullptr;
    // The last touch has just started a tween to full width. Left running, it would fill the bar
    // again after the reset below.
    screen_.stage().stopTweens(pMask_);
    pMask_.setScaleX(0);
    currentStepNr_ = 0;
    ++currentStep_;
    updateStep();
    // The zone stands on a close view drawn from the screen's corner: its x and y are screen positions.
    const Clip& zone = body_.need("maskZone");
    finish_.endStepAnimation(zone.x(), zone.y());
}

// The hint frame is the step's number while a tool is awaited.
void CareSteps::showHint() {
    if (progressBar_.visible() || currentStep_ > kSteps) hints_.gotoAndStop(kHintFrameAfterSteps);
    else hints_.gotoAndStop(currentStep_);
}

}  // namespace brindova
