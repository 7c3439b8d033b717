#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/sounds_manager.h"
#include "platform/clip.h"
#include "platform/events.h"
#include "platform/single_instance.h"
#include "platform/stage.h"

namespace brindova {

// Every sound of the game by name, and the two switches: music and effects. One instance for the
// run, owned by the start clip; screens reach it through SoundsPlayer::singleton().
class SoundsPlayer {
public:
    // `owner` is the clip the registry lives with (the start clip); its end-of-pass watch ends with it.
    SoundsPlayer(Stage& stage, const Clip& owner);
    SoundsPlayer(const SoundsPlayer&) = delete;
    SoundsPlayer& operator=(const SoundsPlayer&) = delete;

    static SoundsPlayer& singleton();
    static bool exists() { return instance_ != nullptr; }

    bool isMusicPlaying = true;
    bool isSoundPlaying = true;
    const double musicVolume = 1;
    const double soundVolume = 1;

    // Registers a sound under a name (a name already there keeps its sound and kind), then sets its
    // volume. A missing or broken asset is an ArtError naming the file.
    SoundsManager& addSound(const std::string& asset, const std::string& name, bool music = true, double volume = 1);
    // The sound of a name; for a name nobody registered, a new silent placeholder.
    std::shared_ptr<SoundsManager> getSound(const std::string& name);
    // Plays a sound by name; an unregistered name plays nothing.
    void play(const std::string& name) { getSound(name)->play(); }

    void stopMusic();
    void playMusic();
    void stopSounds();
    void playSounds();
    void changeMusicStatus();
    void changeSoundsStatus();
    // The sound button's handler; without a button, the focus handling's switch of both.
    void handleGlobalChange(Clip* button = nullptr);
    // Binds a screen's sound button and shows the frame that matches the switches.
    void bindMusicButton(Clip& button);

    [[nodiscard]] const std::vector<std::string>& names() const { return names_; }

private:
    void onMusicButton(PointerEvent& event) { handleGlobalChange(event.current); }
    void watchEnds();

    static SoundsPlayer* instance_;
    Stage& stage_;
    std::vector<std::string> names_;
    std::vector<std::shared_ptr<SoundsManager>> sounds_;
    SingleInstance<SoundsPlayer> single_{instance_, *this};
};

}  // namespace brindova
