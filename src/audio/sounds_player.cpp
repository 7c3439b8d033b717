/*
 * Keeps the sounds in two parallel vectors, where names_[i] belongs to sounds_[i], and searches
 * them in order by name. The switches are plain flags that each sound reads when asked to play, so
 * turning one off must also silence what is already sounding. A check on every tick passes
 * finished playbacks back to the sound that started them, which is what keeps loops going.
 */
#include "audio/sounds_player.h"

#include "platform/library.h"

namespace brindova {

SoundsPlayer* SoundsPlayer::instance_ = nullptr;

SoundsPlayer::SoundsPlayer(Stage& stage, const Clip& owner) : stage_(stage) {
    stage_.watchEveryTick(owner, [this] { watchEnds(); });
}

SoundsPlayer& SoundsPlayer::singleton() {
    if (instance_ == nullptr) throw ArtError("the sound registry is used before the game has started");
    return *instance_;
}

SoundsManager& SoundsPlayer::addSound(const std::string& asset, const std::string& name, bool music, double volume) {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) {
            // Only the volume is taken from a repeated registration; the new asset and kind are
            // ignored.
            sounds_[i]->setVolume(volume);
            return *sounds_[i];
        }
    AudioDevice& audio = stage_.services().audio;
    // Loading comes before both push_backs, so a failure leaves the two vectors the same length.
    if (!audio.load(asset)) throw ArtError("sound " + name + ": its file " + audio.fileOf(asset) + " is missing or cannot be read");
    names_.push_back(name);
    sounds_.push_back(std::make_shared<SoundsManager>(*this, audio, name, asset, music));
    sounds_.back()->setVolume(volume);
    return *sounds_.back();
}

std::shared_ptr<SoundsManager> SoundsPlayer::getSound(const std::string& name) {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return sounds_[i];
    // Never null, so callers can use the result without a check.
    return std::make_shared<SoundsManager>();
}

void SoundsPlayer::stopMusic() {
    isMusicPlaying = false;
    // Pausing keeps each position, which playMusic picks up again through its resume argument.
    for (auto& s : sounds_)
        if (s->type()) s->pause();
}

void SoundsPlayer::playMusic() {
    if (isMusicPlaying) return;
    // Must be set before the loop below, because each sound checks this flag and would refuse to
    // start.
    isMusicPlaying = true;
    for (auto& s : sounds_)
        if (s->type()) s->loop(0, true);
}

void SoundsPlayer::stopSounds() {
    isSoundPlaying = false;
    for (auto& s : sounds_)
        if (!s->type()) s->stop();
}

void SoundsPlayer::playSounds() { isSoundPlaying = true; }

void SoundsPlayer::changeMusicStatus() {
    if (isMusicPlaying) stopMusic();
    else playMusic();
}

void SoundsPlayer::changeSoundsStatus() {
    if (isSoundPlaying) stopSounds();
    else playSounds();
}

void SoundsPlayer::handleGlobalChange(Clip* button) {
    play("Click");
    if (button == nullptr) {
        // Each switch flips on its own, so music on with effects off becomes music off with
        // effects on.
        changeMusicStatus();
        changeSoundsStatus();
        return;
    }
    // Frame 1 stands for on and frame 2 for off; the frame, not the flags, decides which way both
    // switches go.
    if (button->currentFrame() == 1) {
        button->gotoAndStop(2);
        stopMusic();
        stopSounds();
    } else {
        button->gotoAndStop(1);
        playMusic();
        playSounds();
    }
}

void SoundsPlayer::bindMusicButton(Clip& button) {
    button.on(PointerKind::Tap, this, &SoundsPlayer::onMusicButton);
    if (!isSoundPlaying) button.gotoAndStop(2);
}

void SoundsPlayer::watchEnds() {
    for (PlaybackId id : stage_.services().audio.takeEnded())
        for (auto& s : sounds_)
            if (s->watches(id)) {
                s->passEnded(id);
                // A playback belongs to one sound, so the search ends at the first match.
                break;
            }
}

}  // namespace brindova
