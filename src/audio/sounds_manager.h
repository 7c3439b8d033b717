#pragma once

#include <string>
#include <vector>

#include "platform/services.h"

namespace brindova {

class SoundsPlayer;

// One registered sound: its asset, its kind (music or effect), its volume and the playback it started
// last. It lets a play request through only while the switch of its kind is on, keeps a looping sound
// going pass after pass, and can pause and resume. A placeholder (no asset) does nothing at all.
class SoundsManager {
public:
    SoundsManager() = default;  // the placeholder for a name nobody registered
    // `name` is what the game plays it by; `asset` the file it is played from.
    SoundsManager(SoundsPlayer& registry, AudioDevice& audio, std::string name, std::string asset, bool music);

    void play();
    void loop(double loopPositionMs = 0, bool resume = false);
    void pause();
    void stop();
    void setVolume(double volume);
    [[nodiscard]] double volume() const { return volume_; }
    [[nodiscard]] bool type() const { return music_; }  // true: music kind
    [[nodiscard]] const std::string& asset() const { return asset_; }

    bool isPlaying = false;
    bool isLoop = false;

    // A playback this sound started has played to its end.
    void passEnded(PlaybackId id);
    [[nodiscard]] bool watches(PlaybackId id) const;

private:
    [[nodiscard]] bool gateOpen() const;
    [[nodiscard]] double playbackVolume() const;
    void startPass(double fromMs);

    SoundsPlayer* registry_ = nullptr;
    AudioDevice* audio_ = nullptr;
    std::string name_;
    std::string asset_;
    bool music_ = false;
    double volume_ = 1;
    double resumePositionMs_ = 0;
    double loopPositionMs_ = 0;
    PlaybackId current_ = 0;
    std::vector<PlaybackId> watched_;  // every pass still sounding, the older ones too
};

}  // namespace brindova
