#include "levels/facial/shower_towel.h"

#include "audio/sounds_player.h"
#include "levels/facial/facial.h"

namespace brindova {

ShowerAndTowel::ShowerAndTowel(Facial& level) : level_(level) {
    level.need("mcDush").on(PointerKind::Press, level, [this](PointerEvent&) { onShowerAction(); });
    level.need("mcTowel").on(PointerKind::Press, level, [this](PointerEvent&) { onTowelAction(); });
}

void ShowerAndTowel::hintLater(int frame) {
    showHintYN = false;
    const int stage = ++stage_;
    level_.stage().delay(&level_, kHintSeconds, [this, stage, frame] {
        if (stage == stage_ && !showHintYN) showHint(frame);
    });
}

void ShowerAndTowel::showHint(int frame) { level_.need("hints").gotoAndStop(frame); }

void ShowerAndTowel::addShowerStep() {
    hintLater(kShowerHint);
    Clip& drops = level_.need("waterDrops");
    drops.setAlpha(0);
    drops.show();
    level_.armShower(true);
    level_.setCursorDefault();
}

void ShowerAndTowel::onShowerAction() {
    if (!level_.isArmed("mcDush")) return;
    showHintYN = true;
    showHint(kNoHint);
    level_.hold(Tool::ShowerHead);
    level_.rubbing().start();
}

void ShowerAndTowel::addTowelStep() {
    level_.bar().hide();
    hintLater(kTowelHint);
    level_.bar().set(0);
    level_.armTowel(true);
    Facial::sound("Shower").setVolume(0);
    level_.armShower(false);
}

void ShowerAndTowel::onTowelAction() {
    if (!level_.isArmed("mcTowel")) return;
    showHintYN = true;
    showHint(kNoHint);
    level_.hold(Tool::Towel);
    level_.rubbing().start();
    level_.armTowel(false);
    level_.armShower(false);
}

}  // namespace brindova
