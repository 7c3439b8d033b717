#pragma once

#include <functional>

#include "platform/clip.h"
#include "platform/stage.h"

namespace brindova {

// One of the level's checks that runs on every tick from its start until it stops itself. Starting a
// check already running changes nothing. It ends with the screen that owns it.
class TickCheck {
public:
    TickCheck(const Clip& owner, std::function<void()> check) : owner_(owner), check_(std::move(check)) {}

    void start() {
        if (running_) return;
        key_ = owner_.stage().everyTick(owner_, check_);
        running_ = true;
    }
    void stop() {
        if (!running_) return;
        owner_.stage().removeTick(key_);
        running_ = false;
    }
    [[nodiscard]] bool running() const { return running_; }

private:
    const Clip& owner_;
    std::function<void()> check_;
    HandlerKey key_;
    bool running_ = false;
};

}  // namespace brindova
