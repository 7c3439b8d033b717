#pragma once

#include <functional>

#include "platform/clip.h"
#include "platform/stage.h"

namespace brindova {

// A check that runs on every tick from its start until it stops: a watch for a frame to be reached, a pen
// following the finger. Starting a check already running changes nothing. It ends with the clip that owns
// it, and stops when it goes itself, so its function never outlives what it calls.
//
//     TickCheck flashWatch_{screen, [this] { checkFlash(); }};  // a member of the screen's component
//     flashWatch_.start();                                     // checkFlash() stops it at the flash's last frame
class TickCheck {
public:
    TickCheck(const Clip& owner, std::function<void()> check)
        : stage_(owner.stage()), owner_(owner), life_(owner.life()), check_(std::move(check)) {}
    ~TickCheck() { stop(); }
    TickCheck(const TickCheck&) = delete;
    TickCheck& operator=(const TickCheck&) = delete;

    void start() {
        if (running_ || life_.expired()) return;
        key_ = stage_.everyTick(owner_, check_);
        running_ = true;
    }
    void stop() {
        if (!running_) return;
        stage_.removeTick(key_);
        running_ = false;
    }
    // Started and not stopped since.
    [[nodiscard]] bool running() const { return running_; }

private:
    Stage& stage_;
    const Clip& owner_;
    Life life_;
    std::function<void()> check_;
    HandlerKey key_;
    bool running_ = false;
};

}  // namespace brindova
