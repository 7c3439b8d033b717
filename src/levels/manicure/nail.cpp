/*
 * Builds the manicure screen and joins its two halves: the care steps run on the tick, and their
 * end calls the polish through a callback. The polish is built first, so it exists whenever that
 * callback comes. The tick lasts until the ending's before-leaving hook stops it.
 */
#include "levels/manicure/nail.h"

#include "audio/sounds_player.h"
#include "platform/stage.h"

namespace brindova {
namespace {

const FinishSettings kFinish{.photo = true,
                             .congrats = {"Happy"},
                             .replayLabel = "Nail",
                             .sparkleShift = false,
                             .homeButton = "home",
                             .homeOnTap = true};

}  // namespace

Nail::Nail(const ClipInit& init, LevelHost& host) : LevelScreen(init, host) {
    gotoAndStop(1);
    SoundsPlayer::singleton().play("NailsWeddingDay");
    setUpFinish(kFinish);
    finish().setBeforeLeaving([this] { stopUpdate(); });

    Clip& progressBar = need("progressBar");
    progressBar.hide();
    // Starts empty because fading spots add to the mask's present scale; between steps, endStep
    // brings it back to zero.
    progressBar.need("pMask").setScaleX(0);
    need("body").stop();
    Clip& panel = need("panel");
    panel.stop();
    panel.setX(NailPolish::kPanelParkedX);
    Clip& mouseC = need("mouseC");
    mouseC.stop();
    mouseC.hide();
    need("bodyM").hide();
    need("finger").hide();

    polish_.emplace(*this, finish());
    polish_->setStartState();
    care_.emplace(*this, finish(), [this] { polish_->begin(); });
    // The spots are counted before the first tool is wired, so a step has its total when work
    // begins.
    care_->countSpots();
    polish_->wireCopyButtons();
    care_->updateStep();
    stage().everyTick(this, &Nail::onTick);
    SoundsPlayer::singleton().bindMusicButton(need("music_button"));
    host.uploadCookies();
}

bool Nail::updating() { return stage().ticking(this, &Nail::onTick); }

void Nail::onTick() { care_->onTick(); }

void Nail::stopUpdate() { stage().stopTick(this, &Nail::onTick); }

}  // namespace brindova
