#include "levels/facial/mask_painting.h"

#include "components/mask_color.h"
#include "levels/facial/facial.h"

namespace brindova {

MaskPainting::MaskPainting(Facial& level) : level_(level), check_(level, [this] { HitTestCheck(); }) {
    // Bound on the screen itself, so a press reaches the painting before the finger-paint layer hears
    // it on the stage: the press that starts the painting already draws.
    level.on(PointerKind::Press, level, [this](PointerEvent& e) { onScreenPress(e); });
    level.on(PointerKind::Release, level, [this](PointerEvent& e) { onScreenRelease(e); });
}

void MaskPainting::pickUp() { listening_ = true; }

void MaskPainting::onScreenPress(PointerEvent&) {
    if (listening_) onMDown();
}

void MaskPainting::onScreenRelease(PointerEvent& event) {
    if (listening_ && level_.cursor().clip().bounds().contains(event.screen)) onMUp();
}

MaskColor& MaskPainting::mask() const { return level_.need<MaskColor>(level_.underWay()->layer); }

void MaskPainting::onMDown() {
    mask().startDraw();
    check_.start();
}

void MaskPainting::onMUp() {
    level_.eyes().gotoAndStop(1);
    mask().stopDraw();
}

void MaskPainting::HitTestCheck() {
    level_.removeToolListeners();
    // The whole cursor counts here, not only its spot: the mask goes on wherever the tool lies on the face.
    if (!level_.cursor().clip().overlaps(level_.maskZone())) return;
    ++maskTimer;
    level_.bar().show();
    level_.bar().set(static_cast<double>(maskTimer) / kTicks);
    if (maskTimer < kTicks) return;
    handleStopDragErase();
    maskTimer = 0;
    level_.eyes().gotoAndStop(1);
}

void MaskPainting::handleStopDragErase() {
    level_.bar().hide();
    level_.bar().set(0);
    // The painting is over: the mask shows whole, and the finger paints no more.
    mask().stopDraw();
    mask().completeDraw();
    check_.stop();
    level_.setCursorDefault();
    listening_ = false;
    level_.stages().addShowerStep();
}

}  // namespace brindova
