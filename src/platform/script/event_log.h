#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brindova {

// What the game asked of the outside world, in order: "sound Click", "sound-volume Shower 0",
// "link market://...", "picture brindova-1.png", "record unlockedArray score 0", "screen LevelSelect".
// Tests and scripted runs read it.
struct LoggedEvent {
    long tick = 0;
    std::string kind;  // sound, sound-volume, link, picture, picture-failed, record, screen
    std::string text;
};

// A number as the log and the runner's messages write it: at most three decimals, no trailing zeros
// ("0", "0.5", "0.15").
std::string numberText(double value);

class EventLog {
public:
    explicit EventLog(std::function<long()> clock = {}) : clock_(std::move(clock)) {}
    void setClock(std::function<long()> clock) { clock_ = std::move(clock); }
    void add(const std::string& kind, const std::string& text) {
        events_.push_back(LoggedEvent{clock_ ? clock_() : 0, kind, text});
        if (listener_) listener_(events_.back());
    }
    // A playback started, named as the game asked for it ("Wow", not the file it plays).
    void soundStarted(std::uint64_t playback, const std::string& name, double volume);
    // A playback's volume changed; written where it differs from what it was.
    void soundVolume(std::uint64_t playback, double volume);
    // The screen shown now, by its label: a "screen" event where it differs from the one noted last (none
    // while the label is empty, as during the splash).
    void noteScreen(const std::string& label) {
        if (label == screen_) return;
        screen_ = label;
        if (!label.empty()) add("screen", label);
    }
    // The volume of the newest playback of a sound; none where it never started.
    [[nodiscard]] std::optional<double> newestVolume(const std::string& name) const;

    [[nodiscard]] const std::vector<LoggedEvent>& events() const { return events_; }
    // The texts of the events of one kind, in order.
    [[nodiscard]] std::vector<std::string> texts(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& e : events_)
            if (e.kind == kind) out.push_back(e.text);
        return out;
    }
    void clear() { events_.clear(); }
    void setListener(std::function<void(const LoggedEvent&)> fn) { listener_ = std::move(fn); }

private:
    struct Playback {
        std::string name;
        double volume = 0;
    };
    std::function<long()> clock_;
    std::vector<LoggedEvent> events_;
    std::function<void(const LoggedEvent&)> listener_;
    std::map<std::uint64_t, Playback> playbacks_;
    std::map<std::string, std::uint64_t> newest_;  // sound name -> its newest playback
    std::string screen_;
};

}  // namespace brindova
