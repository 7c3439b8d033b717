#pragma once

#include "levels/facial/tick_check.h"
#include "platform/events.h"

namespace brindova {

class Facial;
class MaskColor;

// Spreading a mask (treatments 0, 1 and 3): every press paints with the finger, a release over the
// cursor lifts it. The mask is done after 180 ticks in which the cursor lay over the face, touching
// or not; then it shows whole and the shower stage begins.
class MaskPainting {
public:
    explicit MaskPainting(Facial& level);

    static constexpr int kTicks = 180;

    int maskTimer = 0;

    // The mask is in the hand: presses and releases go to the painting from this very press on.
    void pickUp();
    void onMDown();
    void onMUp();
    void HitTestCheck();
    void handleStopDragErase();
    [[nodiscard]] bool running() const { return check_.running(); }

private:
    void onScreenPress(PointerEvent& event);
    void onScreenRelease(PointerEvent& event);
    [[nodiscard]] MaskColor& mask() const;

    Facial& level_;
    TickCheck check_;
    bool listening_ = false;
};

}  // namespace brindova
