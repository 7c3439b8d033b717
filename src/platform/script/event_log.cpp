/*
 * Writes numbers in short form and keeps each playback's volume by its id, so that a change is
 * logged only where its written form differs and a name leads to its newest playback.
 */
#include "platform/script/event_log.h"

#include <cmath>
#include <cstdio>

namespace brindova {

std::string numberText(double value) {
    char text[32];
    // Adding 0.0 turns a negative zero into a plain one: -0.0004 rounds to -0 and reads "0", not
    // "-0.000".
    std::snprintf(text, sizeof text, "%.3f", std::round(value * 1000) / 1000 + 0.0);
    std::string out(text);
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out == "-0" ? "0" : out;
}

void EventLog::soundStarted(std::uint64_t playback, const std::string& name, double volume) {
    playbacks_[playback] = Playback{name, volume};
    newest_[name] = playback;
    add("sound", name);
}

void EventLog::soundVolume(std::uint64_t playback, double volume) {
    auto it = playbacks_.find(playback);
    if (it == playbacks_.end() || numberText(it->second.volume) == numberText(volume)) return;
    it->second.volume = volume;
    add("sound-volume", it->second.name + " " + numberText(volume));
}

std::optional<double> EventLog::newestVolume(const std::string& name) const {
    auto it = newest_.find(name);
    if (it == newest_.end()) return std::nullopt;
    return playbacks_.at(it->second).volume;
}

}  // namespace brindova
