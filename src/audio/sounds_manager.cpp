/*
 * Turns play, loop and pause requests into playbacks on the audio device, each checked first
 * against the switch of its kind. Every pass goes through startPass, which records its id, and
 * passEnded uses that record to start the next pass of a loop or mark the sound idle.
 */
#include "audio/sounds_manager.h"

#include <algorithm>

#include "audio/sounds_player.h"

namespace brindova {

SoundsManager::SoundsManager(SoundsPlayer& registry, AudioDevice& audio, std::string name, std::string asset, bool music)
    : registry_(&registry), audio_(&audio), name_(std::move(name)), asset_(std::move(asset)), music_(music) {}

bool SoundsManager::gateOpen() const {
    // A placeholder has a null registry as well, so this test must come before the switches are
    // read.
    if (audio_ == nullptr) return false;
    return music_ ? registry_->isMusicPlaying : registry_->isSoundPlaying;
}

double SoundsManager::playbackVolume() const {
    // Caps the level at full: 1.5 plays at 1, while 0.3 plays at 0.3 * 1 = 0.3.
    if (volume_ >= 1) return 1;
    return volume_ * (music_ ? registry_->musicVolume : registry_->soundVolume);
}

void SoundsManager::startPass(double fromMs) {
    current_ = audio_->start(asset_, name_, fromMs, playbackVolume());
    if (current_ == 0) {
        // No channel to play on: given up, not retried.
        isPlaying = false;
        isLoop = false;
        return;
    }
    watched_.push_back(current_);
}

void SoundsManager::play() {
    if (!gateOpen()) {
        isPlaying = false;
        isLoop = false;
        return;
    }
    isPlaying = true;
    startPass(0);
}

void SoundsManager::loop(double loopPositionMs, bool resume) {
    if (!gateOpen()) {
        isPlaying = false;
        isLoop = false;
        return;
    }
    isPlaying = true;
    isLoop = true;
    loopPositionMs_ = loopPositionMs;
    startPass(resume ? resumePositionMs_ : loopPositionMs_);
}

void SoundsManager::pause() {
    isPlaying = false;
    if (audio_ == nullptr || current_ == 0) return;
    // The position has to be read while the playback still exists.
    resumePositionMs_ = audio_->position(current_);
    audio_->stop(current_);
    // isLoop stays set through a pause, so an end reported for this id would start the loop again
    // if it were still watched.
    std::erase(watched_, current_);
    current_ = 0;
}

void SoundsManager::stop() {
    isPlaying = false;
    isLoop = false;
    resumePositionMs_ = 0;
    loopPositionMs_ = 0;
    if (audio_ == nullptr || current_ == 0) return;
    audio_->stop(current_);
    std::erase(watched_, current_);
    current_ = 0;
}

void SoundsManager::setVolume(double volume) {
    volume_ = volume;
    if (audio_ == nullptr || current_ == 0) return;
    audio_->setVolume(current_, volume_ * (music_ ? registry_->musicVolume : registry_->soundVolume));
}

bool SoundsManager::watches(PlaybackId id) const {
    return std::find(watched_.begin(), watched_.end(), id) != watched_.end();
}

void SoundsManager::passEnded(PlaybackId id) {
    std::erase(watched_, id);
    if (id == current_) current_ = 0;
    resumePositionMs_ = 0;
    if (isLoop) {
        // After loop(2000, true) resumes at 7300 ms, the following passes start at 2000.
        resumePositionMs_ = loopPositionMs_;
        startPass(loopPositionMs_);
        return;
    }
    isPlaying = false;
}

}  // namespace brindova
