#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <sndfile.h>
#include <sys/types.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/script/event_log.h"
#include "platform/services.h"

namespace brindova {

enum class AudioOutput {
    // The sound card; where none opens, the clocked output below, so that positions and ends still behave.
    Speakers,
    // No sound card at all: a loopback device that mixes only when told (advance), so that a scripted run
    // or a test hears the ends of sounds on the same tick every time.
    Clocked,
    // No device: every start fails and the game plays on in silence.
    None,
};

// Sounds with OpenAL Soft: one source per playback, decoded with libsndfile from <soundsDir>/<asset>.ogg.
// Ends are found by polling the sources. Where no device opens at all, every start fails.
// The sound card opens once the first frame is shown (openDevice), or at the first sound loaded before.
// From then on every sound of the folder is decoded ahead on a thread of its own: the title loads them all
// at once, and decoding them there would hold up its first frame (some 75 ms).
class OpenAlAudio : public AudioDevice {
public:
    // `log` (may be null) gets a "sound" event for each playback started; `mute` plays everything silently.
    // Made before any other thread: it forks the child that tries the sound card.
    OpenAlAudio(std::string soundsDir, AudioOutput output, bool mute, EventLog* log);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    bool load(const std::string& asset) override;
    [[nodiscard]] std::string fileOf(const std::string& asset) const override { return dir_ + "/" + asset + ".ogg"; }
    PlaybackId start(const std::string& asset, const std::string& name, double fromMs, double volume) override;
    void stop(PlaybackId id) override;
    void setVolume(PlaybackId id, double volume) override;
    double position(PlaybackId id) override;
    std::vector<PlaybackId> takeEnded() override;
    // The sources are asked each tick whether they have ended; one that ended stays until takeEnded reports it.
    [[nodiscard]] double msUntilHeard() const override { return playbacks_.empty() ? kNothingPlays : 0; }

    // Opens the sound card, or the clocked output (which opens at once); does nothing the second time.
    void openDevice();
    // Clocked output: mixes `ms` of sound, which moves every playback on. Does nothing on speakers.
    void advance(double ms);
    [[nodiscard]] bool hasDevice() const { return context_ != nullptr; }

private:
    // A sound file read: opened, and its samples where they are wanted (a device to play them).
    struct Decoded {
        bool opened = false;
        SF_INFO info{};
        std::vector<short> samples;
    };
    static Decoded decode(const std::string& path, bool samples);
    // Decodes the folder's sounds on decoder_, in the order of their names.
    void startDecoding();
    // The sound decoded ahead, waited for while decoder_ is on it; else decoded now.
    Decoded takeDecoded(const std::string& asset);
    void openSpeakers();
    void openClocked();
    // A context on device_, made current; where that fails, no device at all.
    void makeContext(const ALCint* attributes);
    // The sound card's mixer wakes the machine many times a second even with nothing to play: it is
    // paused while nothing plays, where the device allows it.
    void pauseWhenSilent();

    std::string dir_;
    AudioOutput output_;
    EventLog* log_;
    bool mute_;
    bool opened_ = false;
    pid_t probe_ = -1;  // the child trying the sound card, until asked
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::map<std::string, ALuint> buffers_;
    std::map<PlaybackId, ALuint> playbacks_;
    PlaybackId next_ = 1;
    LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
    LPALCDEVICEPAUSESOFT pauseDevice_ = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice_ = nullptr;
    bool paused_ = false;
    std::vector<float> mix_;
    double owedFrames_ = 0;
    std::mutex decodedMutex_;
    std::condition_variable decodedChanged_;
    std::map<std::string, Decoded> decoded_;  // by asset, decoded ahead and not loaded yet
    std::deque<std::string> toDecode_;        // the assets decoder_ has still to come to
    std::string decoding_;                    // the one it is on, if any
    bool stopping_ = false;
    std::thread decoder_;
};

}  // namespace brindova
