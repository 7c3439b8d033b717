#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game_harness.h"
#include "platform/services.h"

namespace brindova::testing {

// Storage that remembers what the game last wrote, so that after any step the records can be read back
// from the real store and compared with it.
class CheckedStorage : public Storage {
public:
    explicit CheckedStorage(Storage& inner) : inner_(inner) {}
    Record read(const std::string& name) override { return inner_.read(name); }
    bool flush(const std::string& name, const Record& record) override {
        const bool ok = inner_.flush(name, record);
        if (ok) written_[name] = record;
        return ok;
    }
    // The first record that does not read back as it was last written, described; empty where all do.
    [[nodiscard]] std::string damaged() {
        for (const auto& [name, record] : written_)
            if (inner_.read(name) != record) return "the record " + name + " does not read back as it was written";
        return {};
    }

private:
    Storage& inner_;
    std::map<std::string, Record> written_;
};

// A seeded stream of what a child's fingers do, through the headless harness: taps and presses on the
// controls the screen shows, taps anywhere, drags, swipes, the back key (answered "no" so the run goes
// on), the focus going and coming back, waits, and straight jumps to the screens of the router and to
// replays. The screens are read from the router's own frames, so every screen the artwork has is covered.
//
// After each step the game must still be on one of the router's screens (or the splash), every record
// must read back as last written, and every link opened must be one the game may open. The first step
// that breaks this, or throws, is a failure naming the seed and the step; the same seed plays the same
// steps, so it comes back.
class Monkey {
public:
    struct Options {
        std::uint64_t seed = 1;
        Storage* storage = nullptr;  // where the records go
        Http* http = nullptr;        // default: no network
        std::string promoServer;
    };
    explicit Monkey(Options options);
    Monkey(std::uint64_t seed, Storage& storage) : Monkey(Options{seed, &storage, nullptr, {}}) {}
    ~Monkey();

    // Plays `events` steps; the first failure is returned, described with its seed and step, or empty.
    std::string run(long events);

    // What each step did, for comparing two runs; kept only when asked.
    void keepTrace() { tracing_ = true; }
    [[nodiscard]] const std::vector<std::string>& trace() const { return trace_; }
    // The screens of the router, and those the run has shown.
    [[nodiscard]] const std::set<std::string>& screens() const { return screens_; }
    [[nodiscard]] const std::set<std::string>& visited() const { return visited_; }
    [[nodiscard]] long ticks() const;
    Game& game() { return *game_; }

private:
    std::uint64_t next();
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    double between(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() >> 11) / 9007199254740992.0; }

    void step();
    std::string check();
    // The controls a finger could touch now: shown, touchable clips that answer a touch, inside the screen.
    std::vector<Clip*> controls() const;
    Point somewhereOn(const Clip& clip);
    Point anywhere();
    void tapAt(Point p);
    void pressHold(Point p);
    void drag(Point from);
    void swipe(Point from);
    void backKey();
    void focusAway();
    void jump();
    void note(const std::string& what);

    Options options_;
    std::uint64_t state_;
    CheckedStorage storage_;
    std::unique_ptr<Game> game_;
    std::set<std::string> screens_;
    std::set<std::string> visited_;
    std::size_t linksSeen_ = 0;
    bool tracing_ = false;
    std::vector<std::string> trace_;
    std::string last_;  // the step being played, for the failure message
};

}  // namespace brindova::testing
