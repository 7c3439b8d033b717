#include "levels/facial/mask_painting.h"

#include "components/mask_color.h"
#include "levels/facial/shower_towel.h"

namespace brindova {

MaskPainting::MaskPainting(Clip& screen, const TreatmentKit& kit, ShowerAndTowel& stages)
    : kit_(kit), stages_(stages), check_(screen, [this] { HitTestCheck(); }) {
    for (std::size_t i = 0; i < kTreatments.size(); ++i)
        if (kTreatments[i].check == Check::Painting) masks_[i] = &screen.need<MaskColor>(kTreatments[i].layer);
    // Bound on the screen itself, so a press reaches the painting before the finger-paint layer hears
    // it on the stage: the press that starts the painting already draws.
    screen.on(PointerKind::Press, screen, [this](PointerEvent& e) { onScreenPress(e); });
    screen.on(PointerKind::Release, screen, [this](PointerEvent& e) { onScreenRelease(e); });
}

void MaskPainting::pickUp(std::size_t treatment) { mask_ = masks_.at(treatment); }

void MaskPainting::onScreenPress(PointerEvent&) {
    if (mask_) onMDown();
}

void MaskPainting::onScreenRelease(PointerEvent& event) {
    if (mask_ && kit_.hand.clip().bounds().contains(event.screen)) onMUp();
}

void MaskPainting::onMDown() {
    mask_->startDraw();
    check_.start();
}

void MaskPainting::onMUp() {
    kit_.eyes.gotoAndStop(1);
    mask_->stopDraw();
}

void MaskPainting::HitTestCheck() {
    kit_.spa.disarmTools();
    // The whole cursor counts here, not only its spot: the mask goes on wherever the tool lies on the face.
    if (!kit_.hand.clip().overlaps(kit_.face)) return;
    ++maskTimer;
    kit_.bar.show();
    kit_.bar.set(static_cast<double>(maskTimer) / kTicks);
    if (maskTimer < kTicks) return;
    handleStopDragErase();
    maskTimer = 0;
    kit_.eyes.gotoAndStop(1);
}

void MaskPainting::handleStopDragErase() {
    kit_.bar.hide();
    kit_.bar.set(0);
    // The painting is over: the mask shows whole, and the finger paints no more.
    mask_->stopDraw();
    mask_->completeDraw();
    mask_ = nullptr;
    check_.stop();
    kit_.hand.putDown();
    stages_.addShowerStep();
}

}  // namespace brindova
