#pragma once

#include <string>

#include "platform/stage.h"

namespace brindova {

// Writes what the player does as a script (docs/scripts.md): each press, move, release, key and focus
// change after a `wait` of the ticks since the step before, at canvas coordinates, so that the script
// played again does what the player did, tick for tick.
class SessionRecorder : public InputWatcher {
public:
    // Watches the stage's input from now on, until it is destroyed.
    explicit SessionRecorder(Stage& stage);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    void pointer(PointerKind kind, Point screen) override;
    void key(bool back, bool down) override;
    void focus(bool gained) override;

    // The steps written since the last call.
    [[nodiscard]] std::string takeSteps();
    // What ends the script now: the wait from the last step to this tick, and `quit`.
    [[nodiscard]] std::string ending() const;

private:
    void write(const std::string& step);
    [[nodiscard]] std::string waitSince() const;

    Stage& stage_;
    std::string steps_;
    long last_;  // the tick of the step written last
};

}  // namespace brindova
