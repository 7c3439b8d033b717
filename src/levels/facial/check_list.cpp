#include "levels/facial/check_list.h"

#include <string>

#include "audio/sounds_player.h"
#include "levels/facial/facial.h"

namespace brindova {

CheckList::CheckList(Facial& level) : level_(level), list_(level.need("checkList")) {
    list_.need("ok").on(PointerKind::Tap, level, [this](PointerEvent&) { close(); });
    list_.need("closeBtn").on(PointerKind::Tap, level, [this](PointerEvent&) { close(); });
    list_.setY(kClosedY);
    level.need("checkButton").on(PointerKind::Tap, level, [this](PointerEvent&) { open(); });
}

void CheckList::open() {
    SoundsPlayer::singleton().play("Click");
    level_.stage().tweenTo(list_, Prop::Y, kOpenY, kSlideSeconds);
    // Brought up to date only here, and never cleared.
    for (std::size_t i = 0; i < level_.stepsUsed.size(); ++i)
        if (level_.stepsUsed[i] == 1) list_.need("check_" + std::to_string(i)).gotoAndStop(2);
}

void CheckList::close() {
    SoundsPlayer::singleton().play("Click");
    level_.stage().tweenTo(list_, Prop::Y, kClosedY, kSlideSeconds);
}

}  // namespace brindova
