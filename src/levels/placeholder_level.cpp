#include "levels/placeholder_level.h"

#include "app/main_menu.h"
#include "audio/sounds_player.h"

namespace brindova {

PlaceholderLevel::PlaceholderLevel(const ClipInit& init) : Clip(init) {
    gotoAndStop(1);
    need("mcBackMeniu").on(PointerKind::Press, this, &PlaceholderLevel::handleNewHome);
    SoundsPlayer::singleton().bindMusicButton(need("music_button"));
}

void PlaceholderLevel::handleNewHome() {
    SoundsPlayer::singleton().play("Click");
    MainMenu::singleton()->goToLevelSelect();
}

}  // namespace brindova
