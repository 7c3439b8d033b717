#pragma once

#include <array>

#include "levels/facial/treatment_host.h"
#include "platform/events.h"
#include "platform/tick_check.h"

namespace brindova {

class MaskColor;
class ShowerAndTowel;

// Spreading a mask: every press paints with the finger, a release over the cursor lifts it. The mask
// is done after 180 ticks in which the cursor lay over the face, touching or not; then it shows whole
// and the shower stage begins.
class MaskPainting {
public:
    MaskPainting(Clip& screen, const TreatmentKit& kit, ShowerAndTowel& stages);

    static constexpr int kTicks = 180;

    int maskTimer = 0;

    // The mask of a treatment is in the hand: presses and releases go to the painting from this very
    // press on.
    void pickUp(std::size_t treatment);
    [[nodiscard]] bool running() const { return check_.running(); }

private:
    void onMDown();
    void onMUp();
    void HitTestCheck();
    void handleStopDragErase();
    void onScreenPress(PointerEvent& event);
    void onScreenRelease(PointerEvent& event);

    TreatmentKit kit_;
    ShowerAndTowel& stages_;
    std::array<MaskColor*, kTreatments.size()> masks_{};  // by treatment, for those that paint one
    MaskColor* mask_ = nullptr;                           // the one in the hand
    TickCheck check_;
};

}  // namespace brindova
