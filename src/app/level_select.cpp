/*
 * Runs the hub screen, where tapping a level's button leads, once its animation has played, to
 * that level's frame of the router. The promotion is looked at once, during construction, so a
 * feed that arrives later shows only on the next visit. A level tap starts the button's animation
 * and the preparation of the level's pictures together, and a per-tick watch waits for both before
 * asking MainMenu to change frame. Links leave through MainMenu::openLink, and so pass its
 * LinkGate.
 */
#include "app/level_select.h"

#include <memory>
#include <string>

#include "app/main_clip.h"
#include "app/main_menu.h"
#include "app/title_screen.h"
#include "audio/sounds_player.h"
#include "components/spark_effect.h"
#include "platform/stage.h"

namespace brindova {

namespace {
SoundsPlayer& sounds() { return SoundsPlayer::singleton(); }
}  // namespace

LevelSelect::LevelSelect(const ClipInit& init) : Clip(init) {
    gotoAndStop(1);
    setUpPromotion();
    for (const LevelButton& b : kButtons) need(b.instance).on(PointerKind::Tap, this, &LevelSelect::onLevelButton);
    need("moreApps").on(PointerKind::Tap, this, &LevelSelect::handleMoreApps);
    sounds().bindMusicButton(need("music_button"));
    MainMenu::singleton()->saveCookies();
}

void LevelSelect::setUpPromotion() {
    Clip& pop = need("INGPop");
    Clip& button = need("XMLButton");
    pop.hide();
    button.hide();
    button.stop();
    Main& main = *Main::singleton();
    // Main fills loaderExtra only after myXMLExtra has parsed, and loaderButtonExtra in the same
    // callback, so this one test covers all three.
    if (!main.loaderExtra || !main.myXMLExtra->says("ShowAd")) return;
    main.loaderExtra->placeIn(pop.need("imageAd"));
    main.loaderButtonExtra->placeIn(button.need("butImage"));
    button.show();
    button.play();
    button.on(PointerKind::Press, this, &LevelSelect::onPromoButton);
    pop.need("downloadB").on(PointerKind::Press, this, &LevelSelect::onPromoLink);
    pop.need("imageAd").on(PointerKind::Press, this, &LevelSelect::onPromoLink);
    pop.need("close").on(PointerKind::Press, this, &LevelSelect::onPromoClose);
}

void LevelSelect::onLevelButton(PointerEvent& event) {
    Clip& button = *event.current;
    std::size_t index = 0;
    while (index < kButtons.size() && button.name() != kButtons[index].instance) ++index;
    if (index == kButtons.size()) return;
    const LevelButton& level = kButtons[index];
    sounds().play("Click");
    // The level's pictures are made while its button plays.
    MainMenu::singleton()->prepareScreen(level.label);
    button.gotoAndPlay(level.startFrame);
    // Another tap while the watch runs restarts the animation but adds no second watch for the
    // same level.
    if (!watches_[index]) {
        auto heldFor = std::make_shared<int>(-1);  // ticks the level has waited for its pictures, once due
        // heldFor stays at -1 until openFrame is reached and becomes 0 on the first tick due; from
        // then on the frame is not checked again. If the pictures are still not ready, the level
        // opens anyway when the count reaches 30.
        watches_[index] = stage().everyTick(*this, [this, &button, level, index, heldFor] {
            if (*heldFor < 0 && button.currentFrame() < level.openFrame) return;
            // On a slow machine the button plays on a little, until the level's pictures are made, rather
            // than the level's first frame waiting for them.
            if (++*heldFor < kMostTicksHeld && !stage().services().renderer.aheadReady()) return;
            stage().removeTick(*watches_[index]);
            watches_[index].reset();
            // Comes last, since the router's change of frame discards this screen.
            MainMenu::singleton()->enterLevel(level.label);
        });
    }
    endStepAnimation(button.x(), button.y());
}

void LevelSelect::endStepAnimation(double x, double y) { SparkEffect::burst(*this, x, y, false); }

void LevelSelect::handleMoreApps() {
    sounds().play("Click");
    MainMenu::singleton()->openLink(TitleScreen::kMoreAppsLink);
}

void LevelSelect::onPromoButton() { need("INGPop").show(); }

void LevelSelect::onPromoLink() {
    const std::string link = Main::singleton()->myXMLExtra->text("LinkAd");
    if (!link.empty()) MainMenu::singleton()->openLink(link);
}

void LevelSelect::onPromoClose() { need("INGPop").hide(); }

}  // namespace brindova
