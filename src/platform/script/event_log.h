#pragma once

#include <functional>
#include <string>
#include <vector>

namespace brindova {

// What the game asked of the outside world, in order: "sound Click", "link market://...",
// "picture brindova-1.png", "record unlockedArray score 0", "screen LevelSelect".
// Tests and scripted runs read it.
struct LoggedEvent {
    long tick = 0;
    std::string kind;  // sound, link, picture, record, screen
    std::string text;
};

class EventLog {
public:
    explicit EventLog(std::function<long()> clock = {}) : clock_(std::move(clock)) {}
    void setClock(std::function<long()> clock) { clock_ = std::move(clock); }
    void add(const std::string& kind, const std::string& text) {
        events_.push_back(LoggedEvent{clock_ ? clock_() : 0, kind, text});
        if (listener_) listener_(events_.back());
    }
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
    std::function<long()> clock_;
    std::vector<LoggedEvent> events_;
    std::function<void(const LoggedEvent&)> listener_;
};

}  // namespace brindova
