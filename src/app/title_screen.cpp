/*
 * Wires the title screen's buttons once, at construction, and from then on only reacts to taps.
 * The handlers either show and hide the popup held in forParentsPop_, or hand the request to the
 * MainMenu singleton, which does the navigation and link opening. Building the screen uses both
 * the sound registry and the router, so the two must exist before it does.
 */
#include "app/title_screen.h"

#include "app/main_clip.h"
#include "app/main_menu.h"
#include "audio/sounds_player.h"
#include "platform/stage.h"

namespace brindova {

namespace {
// Throws ArtError if the registry has not been created yet.
SoundsPlayer& sounds() { return SoundsPlayer::singleton(); }
}  // namespace

TitleScreen::TitleScreen(const ClipInit& init) : Clip(init), forParentsPop_(need("forParentsPop")) {
    gotoAndStop(1);
    need("btnStart").on(PointerKind::Tap, this, &TitleScreen::handleStart);
    need("rateButton").on(PointerKind::Tap, this, &TitleScreen::handleRate);
    need("mcForParents").on(PointerKind::Tap, this, &TitleScreen::handleForParents);
    forParentsPop_.need("linkTerms").on(PointerKind::Tap, this, &TitleScreen::handleTerms);
    forParentsPop_.need("close").on(PointerKind::Tap, this, &TitleScreen::handleCloseParents);
    // Its two buttons are already wired, so later handlers need only show or hide it.
    forParentsPop_.hide();
    need("moreApps").on(PointerKind::Tap, this, &TitleScreen::handleMoreApps);
    sounds().bindMusicButton(need("music_button"));
    // The router owns the call, so leaving this screen within the second does not cancel it.
    MainMenu* router = MainMenu::singleton();
    stage().delay(router, 1, [router] { router->showXML(); });
    router->uploadCookies();
}

void TitleScreen::handleStart() {
    sounds().play("Click");
    MainMenu::singleton()->goToLevelSelect();
}

void TitleScreen::handleRate() { MainMenu::singleton()->showRatePopUp(); }

void TitleScreen::handleForParents() {
    sounds().play("Click");
    forParentsPop_.show();
}

void TitleScreen::handleTerms() {
    sounds().play("Click");
    // The address is read from the settings at each tap, so no copy is kept here.
    MainMenu::singleton()->openLink(Main::singleton()->settings().privacyUrl);
}

void TitleScreen::handleCloseParents() {
    sounds().play("Click");
    forParentsPop_.hide();
}

void TitleScreen::handleMoreApps() {
    sounds().play("Click");
    MainMenu::singleton()->openLink(kMoreAppsLink);
}

}  // namespace brindova
