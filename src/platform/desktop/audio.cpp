/*
 * Plays sounds through OpenAL Soft, either on the sound card or on a loopback device whose
 * playbacks move on only when advance mixes. openDevice settles the device and context once, then
 * starts a thread that decodes the folder's sounds. load moves a decoded sound into an OpenAL
 * buffer, and start gives each playback a source of its own on that buffer, so an asset has to be
 * loaded before it can play. decodedMutex_ guards what the decoder and load share; the maps of
 * buffers and playbacks have no lock. A playback keeps its source until stop or takeEnded removes
 * it.
 */
#include "platform/desktop/audio.h"

#include <AL/alext.h>
#include <sndfile.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace brindova {

namespace {

// Frames per second of the loopback mix. openClocked asks the device for this rate and advance
// counts frames by it, so both must use the same number.
constexpr int kClockedRate = 44100;

// Whether the default device opens, tried in a child process: where it does not, OpenAL Soft in this
// process would pick the same driver and fail the same way, so the loopback device is opened instead. The
// child is made at the start, while this process has no other thread; what it found is asked for once the
// device opens.
pid_t startSpeakersProbe() {
    const pid_t child = fork();
    if (child == 0) {
        // The drivers' complaints about a missing card belong to the probe, not to the player's terminal.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        // The exit status carries the answer: 0 where the device opened, 1 where not. _exit skips
        // the exit handlers and the stdio buffers copied from the parent, which would otherwise
        // run or be written twice.
        _exit(alcOpenDevice(nullptr) != nullptr ? 0 : 1);
    }
    return child;
}

bool speakersOpened(pid_t probe) {
    // No child was made, because fork failed or ALSOFT_DRIVERS is set: the answer is yes, so that
    // openSpeakers tries the device in this process.
    if (probe < 0) return true;
    int status = 0;
    if (waitpid(probe, &status, 0) != probe) return true;
    // A child killed by a signal, as when a driver crashes, counts as no sound card too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

OpenAlAudio::OpenAlAudio(std::string soundsDir, AudioOutput output, bool mute, EventLog* log)
    : dir_(std::move(soundsDir)), output_(output), log_(log), mute_(mute) {
    // The clocked output needs no probe and opens here. With ALSOFT_DRIVERS set the user has
    // chosen the driver, so no child is made and probe_ stays -1.
    if (output_ == AudioOutput::Clocked) openDevice();
    else if (output_ == AudioOutput::Speakers && std::getenv("ALSOFT_DRIVERS") == nullptr) probe_ = startSpeakersProbe();
}

void OpenAlAudio::openDevice() {
    if (opened_) return;
    // Set before the attempt, so that a device that failed to open is not tried again at each load
    // and start.
    opened_ = true;
    if (output_ == AudioOutput::Clocked) openClocked();
    else if (output_ == AudioOutput::Speakers) openSpeakers();
    // Muting turns down the listener, not the sources: playbacks still run, move on and end as
    // usual.
    if (context_ != nullptr && mute_) alListenerf(AL_GAIN, 0);
    startDecoding();
}

void OpenAlAudio::startDecoding() {
    std::vector<std::string> assets;
    std::error_code ec;
    // The error_code forms do not throw: a missing or unreadable folder ends the loop, and load
    // then decodes each sound as it is asked for.
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ogg") assets.push_back(it->path().stem().string());
    if (assets.empty()) return;
    std::sort(assets.begin(), assets.end());
    const std::lock_guard queued(decodedMutex_);
    toDecode_.assign(assets.begin(), assets.end());
    // Whether there is a context is copied into the thread, which is why openDevice calls this
    // last. Without a context only the files' headers are read.
    decoder_ = std::thread([this, samples = context_ != nullptr] {
        std::unique_lock lock(decodedMutex_);
        while (!stopping_ && !toDecode_.empty()) {
            const std::string asset = std::move(toDecode_.front());
            toDecode_.pop_front();
            // Leaving the queue and becoming decoding_ happen under one lock, so takeDecoded
            // cannot miss a sound between the two. The lock is let go while decoding, so that load
            // can take other sounds meanwhile.
            decoding_ = asset;
            lock.unlock();
            Decoded sound = decode(fileOf(asset), samples);
            lock.lock();
            decoded_.emplace(asset, std::move(sound));
            // Cleared under the same lock that stored the sound: a waiting takeDecoded wakes to
            // find it in decoded_.
            decoding_.clear();
            decodedChanged_.notify_all();
        }
    });
}

OpenAlAudio::Decoded OpenAlAudio::decode(const std::string& path, bool samples) {
    Decoded sound;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &sound.info);
    if (file == nullptr) return sound;
    sound.opened = true;
    const SF_INFO& info = sound.info;
    // Other channel counts leave samples empty, which load refuses when there is a context.
    if (samples && info.frames > 0 && (info.channels == 1 || info.channels == 2) && info.samplerate > 0) {
        sound.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
        // sf_read_short counts single samples, not frames: 1000 stereo frames make room for 2000.
        // Where the file gives fewer, the rest is cut off rather than played as silence.
        sound.samples.resize(static_cast<std::size_t>(
            sf_read_short(file, sound.samples.data(), static_cast<sf_count_t>(sound.samples.size()))));
    }
    sf_close(file);
    return sound;
}

OpenAlAudio::Decoded OpenAlAudio::takeDecoded(const std::string& asset) {
    std::unique_lock lock(decodedMutex_);
    // Only the sound on the decoder's hands is waited for: one it has still to come to is decoded here, while
    // it goes on with the others, rather than after all those before it.
    std::erase(toDecode_, asset);
    decodedChanged_.wait(lock, [&] { return decoding_ != asset; });
    if (const auto it = decoded_.find(asset); it != decoded_.end()) {
        Decoded sound = std::move(it->second);
        // The samples are handed over, not kept beside the OpenAL buffer; asking again for the
        // same asset decodes the file anew.
        decoded_.erase(it);
        return sound;
    }
    lock.unlock();
    return decode(fileOf(asset), context_ != nullptr);
}

void OpenAlAudio::openSpeakers() {
    const bool card = speakersOpened(probe_);
    // The child has been waited for; the destructor must not wait for it again.
    probe_ = -1;
    if (!card) {
        // No sound card: the sounds are mixed on the game's clock, so their positions and ends behave as
        // they would be heard. Choosing OpenAL's null output instead would mean changing the environment
        // while other threads may read it.
        output_ = AudioOutput::Clocked;
        openClocked();
        return;
    }
    device_ = alcOpenDevice(nullptr);
    makeContext(nullptr);
    // Without the extension both pointers stay null and pauseWhenSilent does nothing.
    if (device_ != nullptr && alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE) {
        pauseDevice_ = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
        resumeDevice_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
    }
    pauseWhenSilent();
}

void OpenAlAudio::pauseWhenSilent() {
    const bool silent = playbacks_.empty();
    // Called after each change to playbacks_; paused_ remembers the device's state, so that it is
    // called only when silence begins or ends.
    if (pauseDevice_ == nullptr || resumeDevice_ == nullptr || silent == paused_) return;
    if (silent) pauseDevice_(device_);
    else resumeDevice_(device_);
    paused_ = silent;
}

void OpenAlAudio::makeContext(const ALCint* attributes) {
    if (device_ == nullptr) return;
    context_ = alcCreateContext(device_, attributes);
    if (context_ != nullptr && alcMakeContextCurrent(context_) == ALC_TRUE) return;
    // On failure the context goes before its device, and both pointers end null: the rest of the
    // class tests context_ alone.
    if (context_ != nullptr) alcDestroyContext(context_);
    context_ = nullptr;
    alcCloseDevice(device_);
    device_ = nullptr;
}

void OpenAlAudio::openClocked() {
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (openLoopback == nullptr) return;
    device_ = openLoopback(nullptr);
    // Pairs of name and value, ended by 0. Stereo floats are what advance makes room for in mix_,
    // so the format and that size must change together.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kClockedRate, 0};
    makeContext(attributes);
    if (device_ != nullptr)
        renderSamples_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
}

OpenAlAudio::~OpenAlAudio() {
    {
        const std::lock_guard lock(decodedMutex_);
        stopping_ = true;
    }
    // The thread uses this object's members, so it has to end before they go. It finishes the file
    // it is on, then sees stopping_.
    if (decoder_.joinable()) decoder_.join();
    // A device never opened leaves the probe unasked; waiting here keeps it from staying behind as
    // a zombie.
    if (probe_ > 0) speakersOpened(probe_);
    if (context_ == nullptr) return;
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source.
    for (const auto& [id, source] : playbacks_) alDeleteSources(1, &source);
    for (const auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

bool OpenAlAudio::load(const std::string& asset) {
    if (buffers_.count(asset) != 0) return true;
    openDevice();
    const Decoded sound = takeDecoded(asset);
    if (!sound.opened) return false;
    // No sound at all: the file is good, and the game plays on silently (start() gives 0).
    if (context_ == nullptr) return sound.info.frames > 0;
    const std::vector<short>& samples = sound.samples;
    const SF_INFO& info = sound.info;
    if (samples.empty()) return false;
    ALuint buffer = 0;
    // Clears any older error, so that the check below speaks only of this buffer.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(short)), info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return false;
    }
    buffers_[asset] = buffer;
    return true;
}

PlaybackId OpenAlAudio::start(const std::string& asset, const std::string& name, double fromMs, double volume) {
    openDevice();
    auto it = buffers_.find(asset);
    if (context_ == nullptr || it == buffers_.end()) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(it->second));
    alSourcef(source, AL_GAIN, static_cast<ALfloat>(std::clamp(volume, 0.0, 1.0)));
    // OpenAL takes seconds: 1500 ms becomes 1.5, and a negative start becomes 0.
    alSourcef(source, AL_SEC_OFFSET, static_cast<ALfloat>(std::max(0.0, fromMs) / 1000));
    alSourcePlay(source);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return 0;
    }
    // Ids count up from 1, which leaves 0 to mean that nothing started.
    const PlaybackId id = next_++;
    playbacks_[id] = source;
    pauseWhenSilent();
    if (log_ != nullptr) log_->soundStarted(id, name, volume);
    return id;
}

void OpenAlAudio::stop(PlaybackId id) {
    auto it = playbacks_.find(id);
    // An id already stopped or reported by takeEnded is no longer in the map, so stopping it again
    // does nothing.
    if (it == playbacks_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    playbacks_.erase(it);
    pauseWhenSilent();
}

void OpenAlAudio::setVolume(PlaybackId id, double volume) {
    auto it = playbacks_.find(id);
    if (it == playbacks_.end()) return;
    alSourcef(it->second, AL_GAIN, static_cast<ALfloat>(std::clamp(volume, 0.0, 1.0)));
    if (log_ != nullptr) log_->soundVolume(id, volume);
}

double OpenAlAudio::position(PlaybackId id) {
    auto it = playbacks_.find(id);
    if (it == playbacks_.end()) return 0;
    ALfloat seconds = 0;
    alGetSourcef(it->second, AL_SEC_OFFSET, &seconds);
    return seconds * 1000.0;
}

std::vector<PlaybackId> OpenAlAudio::takeEnded() {
    std::vector<PlaybackId> ended;
    for (auto it = playbacks_.begin(); it != playbacks_.end();) {
        // Preset to stopped, so that a source whose state cannot be read counts as ended instead
        // of staying for good.
        ALint state = AL_STOPPED;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) {
            ++it;
            continue;
        }
        ended.push_back(it->first);
        alDeleteSources(1, &it->second);
        it = playbacks_.erase(it);
    }
    pauseWhenSilent();
    return ended;
}

void OpenAlAudio::advance(double ms) {
    if (output_ != AudioOutput::Clocked || context_ == nullptr) return;
    if (renderSamples_ == nullptr) return;
    // Part frames are carried over, so that rounding never adds up to drift: 16 ms is 705.6
    // frames, so 705 are mixed and 0.6 owed; the next 16 ms make 706.2, so 706 are mixed.
    owedFrames_ += ms * kClockedRate / 1000.0;
    const auto frames = static_cast<ALCsizei>(owedFrames_);
    owedFrames_ -= frames;
    mix_.resize(static_cast<std::size_t>(frames) * 2);
    if (frames > 0) renderSamples_(device_, mix_.data(), frames);
}

}  // namespace brindova
