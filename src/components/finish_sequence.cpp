#include "components/finish_sequence.h"

#include "audio/sounds_player.h"
#include "components/spark_effect.h"
#include "platform/stage.h"

namespace brindova {

FinishSequence::FinishSequence(Clip& screen, LevelHost& host, FinishSettings settings)
    : screen_(screen), host_(host), settings_(std::move(settings)), endPop_(screen.need("endPop")),
      endBalloons_(screen.need("endBalloons")), flashWatch_(screen, [this] { checkFlash(); }) {
    if (settings_.photo) {
        photoBut_ = &screen.need("photoBut");
        flash_ = &screen.need("flash");
        photoBut_->hide();
        photoBut_->on(PointerKind::Tap, this, &FinishSequence::takeScreenshot);
    } else if (Clip* unused = screen.child("photoBut")) {
        unused->hide();
    }
    endPop_.hide();
    endBalloons_.stop();
    endBalloons_.hide();
    // The flash and the balloons pass over the buttons; they must not take the finger.
    if (flash_ != nullptr) flash_->setTouchable(false);
    endBalloons_.setTouchable(false);
    endPop_.need("mcReply").on(PointerKind::Press, this, &FinishSequence::onReplyGame);
    endPop_.need("home").on(PointerKind::Tap, this, &FinishSequence::onBackScreen);
    screen.need(settings_.homeButton)
        .on(settings_.homeOnTap ? PointerKind::Tap : PointerKind::Press, this, &FinishSequence::handleNewHome);
}

void FinishSequence::showPhotoButton() {
    if (photoBut_ != nullptr) photoBut_->show();
}

bool FinishSequence::photoButtonShown() const { return photoBut_ != nullptr && photoBut_->visible(); }

void FinishSequence::takeScreenshot() {
    Stage& stage = screen_.stage();
    Gallery& gallery = stage.services().gallery;
    if (gallery.accepts()) {
        // Both checks read the status of this moment: a tap before permission was given only asks.
        const std::string status = gallery.permissionStatus();
        if (status.find("granted") == std::string::npos) gallery.requestPermission();
        if (status.rfind("granted", 0) == 0) {
            // The whole screen in device pixels, as it stands before the flash.
            const Point size = stage.screenSize();
            PicturePtr photo = stage.services().renderer.render(stage.drawList(*stage.root()),
                                                                static_cast<int>(size.x), static_cast<int>(size.y));
            // Not taken, or refused (its folder full, read-only or gone; the gallery has said why): the photo
            // is lost as on a device whose gallery takes no pictures, and the level goes on.
            if (photo) static_cast<void>(gallery.add(*photo));
        }
    }
    flash_->play();
    flashWatch_.start();
}

void FinishSequence::checkFlash() {
    if (flash_->currentFrame() != kFlashFrame) return;
    flashWatch_.stop();
    showCongrats();
}

void FinishSequence::showCongrats() {
    endPop_.setScaleX(0);
    endPop_.setScaleY(0);
    endPop_.show();
    endBalloons_.show();
    endBalloons_.play();
    for (const std::string& sound : settings_.congrats) SoundsPlayer::singleton().play(sound);
    screen_.stage().delay(&screen_, kBalloonsAloneSeconds, [this] { onAnimEnd(); });
}

void FinishSequence::onAnimEnd() {
    screen_.stage().tweenTo(endPop_, Prop::ScaleX, 1, kGrowSeconds);
    screen_.stage().tweenTo(endPop_, Prop::ScaleY, 1, kGrowSeconds);
}

void FinishSequence::onReplyGame() {
    SoundsPlayer::singleton().play("Click");
    if (beforeLeaving_) beforeLeaving_();
    host_.replyGame(settings_.replayLabel);
}

void FinishSequence::onBackScreen() { handleNewHome(); }

void FinishSequence::handleNewHome() {
    SoundsPlayer::singleton().play("Click");
    if (beforeLeaving_) beforeLeaving_();
    host_.goToLevelSelect();
}

void FinishSequence::endStepAnimation(double x, double y) { SparkEffect::burst(screen_, x, y, settings_.sparkleShift); }

}  // namespace brindova
