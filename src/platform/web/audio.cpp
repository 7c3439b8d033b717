/*
 * Keeps the program's own account of playing sounds while the page's Module.br makes them heard.
 * load measures a file and hands it to the page, and start needs that length to open a playback.
 * Positions come from the milliseconds given to advance, not from the page, so a sound ends when
 * the count reaches its length. Ended ids then wait in ended_ until takeEnded collects them.
 */
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/web/web_backend.h"

EM_JS(void, br_audio_load, (const char* asset, const char* path), { Module.br.audioLoad(UTF8ToString(asset), UTF8ToString(path)); });
EM_JS(void, br_audio_start, (double id, const char* asset, double fromMs, double volume), {
    Module.br.audioStart(id, UTF8ToString(asset), fromMs, volume);
});
EM_JS(void, br_audio_stop, (double id), { Module.br.audioStop(id); });
EM_JS(void, br_audio_volume, (double id, double volume), { Module.br.audioVolume(id, volume); });
EM_JS(int, br_audio_unlocked_now, (), { return Module.br.audioUnlockedNow() ? 1 : 0; });

namespace brindova {

namespace {

// Least significant byte first: 44 AC 00 00 in hex reads as 44100. The caller checks that the
// bytes lie within the string.
std::uint64_t little(const std::string& s, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

// Returns -1 for anything it can't measure. For example, 88200 samples at a rate of 44100 give
// 2000 ms.
double oggVorbisLengthMs(const std::string& s) {
    // The first page carries the identification header: "\x01vorbis", version, channels, rate.
    if (s.size() < 58 || s.compare(0, 4, "OggS") != 0) return -1;
    // The page header is 27 bytes plus one per segment, so with a single segment the packet starts
    // at 28. Its rate follows 7 bytes of signature, 4 of version and 1 of channels, hence the
    // offset of 12 below.
    const std::size_t segments = static_cast<unsigned char>(s[26]);
    const std::size_t packet = 27 + segments;
    if (s.size() < packet + 16 || s.compare(packet, 7, "\x01vorbis") != 0) return -1;
    const auto rate = static_cast<double>(little(s, packet + 12, 4));
    if (rate <= 0) return -1;
    // The last page's granule position is the number of samples.
    const std::size_t last = s.rfind("OggS");
    if (last == std::string::npos || last + 14 > s.size()) return -1;
    const std::uint64_t samples = little(s, last + 6, 8);
    // All bits set means that no packet ends on this page, so it carries no sample count.
    if (samples == ~std::uint64_t{0}) return -1;
    return static_cast<double>(samples) * 1000.0 / rate;
}

bool WebAudio::load(const std::string& asset) {
    if (lengths_.count(asset) != 0) return true;
    std::ifstream in(fileOf(asset), std::ios::binary);
    if (!in) return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double length = oggVorbisLengthMs(bytes);
    if (length < 0) return false;
    // Stored only once the length is known, so start returns 0 for an asset that failed to load.
    lengths_[asset] = length;
    br_audio_load(asset.c_str(), fileOf(asset).c_str());
    return true;
}

PlaybackId WebAudio::start(const std::string& asset, const std::string& name, double fromMs, double volume) {
    auto it = lengths_.find(asset);
    if (it == lengths_.end()) return 0;
    const PlaybackId id = next_++;
    playing_[id] = Playback{asset, std::max(0.0, fromMs), it->second, volume};
    if (log_ != nullptr) log_->soundStarted(id, name, volume);
    br_audio_start(static_cast<double>(id), asset.c_str(), fromMs, volume);
    return id;
}

void WebAudio::stop(PlaybackId id) {
    // An id that has ended or was stopped before is ignored. A sound stopped here never reaches
    // ended_, so takeEnded reports only those that ran out.
    if (playing_.erase(id) != 0) br_audio_stop(static_cast<double>(id));
}

void WebAudio::setVolume(PlaybackId id, double volume) {
    auto it = playing_.find(id);
    if (it == playing_.end()) return;
    it->second.volume = volume;
    br_audio_volume(static_cast<double>(id), volume);
    if (log_ != nullptr) log_->soundVolume(id, volume);
}

double WebAudio::position(PlaybackId id) {
    auto it = playing_.find(id);
    return it == playing_.end() ? 0 : it->second.positionMs;
}

std::vector<PlaybackId> WebAudio::takeEnded() { return std::exchange(ended_, {}); }

// Time until the next end: with 500 ms left of one sound and 800 of another it is 500. An end not
// yet collected makes it 0, and with nothing playing it is kNothingPlays.
double WebAudio::msUntilHeard() const {
    if (!ended_.empty()) return 0;
    double soonest = kNothingPlays;
    for (const auto& [id, p] : playing_) soonest = std::min(soonest, p.lengthMs - p.positionMs);
    return std::max(0.0, soonest);
}

void WebAudio::advance(double ms) {
    for (auto it = playing_.begin(); it != playing_.end();) {
        it->second.positionMs += ms;
        if (it->second.positionMs >= it->second.lengthMs) {
            ended_.push_back(it->first);
            br_audio_stop(static_cast<double>(it->first));
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
}

// Starts the sounds in progress again under the same ids, from the position counted so far: one
// that is 3 s in resumes at 3000 ms. They are not logged a second time.
void WebAudio::catchUp() {
    if (br_audio_unlocked_now() != 0)
        for (const auto& [id, p] : playing_) br_audio_start(static_cast<double>(id), p.asset.c_str(), p.positionMs, p.volume);
}

}  // namespace brindova
