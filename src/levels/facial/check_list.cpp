/*
 * Slides a checklist over the screen and marks finished treatments from an array its owner keeps
 * filling in.
 */
#include "levels/facial/check_list.h"

#include <string>

#include "audio/sounds_player.h"
#include "platform/clip.h"
#include "platform/stage.h"

namespace brindova {

// Only a reference to done is kept, so the array must outlive this object, and each opening sees
// its current values.
CheckList::CheckList(Clip& screen, const Done& done) : done_(done), list_(screen.need("checkList")) {
    for (std::size_t i = 0; i < marks_.size(); ++i) marks_[i] = &list_.need("check_" + std::to_string(i));
    list_.need("ok").on(PointerKind::Tap, screen, [this](PointerEvent&) { close(); });
    list_.need("closeBtn").on(PointerKind::Tap, screen, [this](PointerEvent&) { close(); });
    list_.setY(kClosedY);
    screen.need("checkButton").on(PointerKind::Tap, screen, [this](PointerEvent&) { open(); });
}

void CheckList::open() {
    SoundsPlayer::singleton().play("Click");
    // The tween is given only a target, so a tap during a slide turns the list round from where it
    // stands.
    list_.stage().tweenTo(list_, Prop::Y, kOpenY, kSlideSeconds);
    // Brought up to date only here, and never cleared.
    for (std::size_t i = 0; i < done_.size(); ++i)
        if (done_[i] == 1) marks_[i]->gotoAndStop(2);
}

void CheckList::close() {
    SoundsPlayer::singleton().play("Click");
    list_.stage().tweenTo(list_, Prop::Y, kClosedY, kSlideSeconds);
}

}  // namespace brindova
