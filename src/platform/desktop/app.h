#pragma once

#include "platform/services.h"

namespace brindova {

// The application as the game sees it: closing ends the main loop.
class DesktopApp : public AppHost {
public:
    void close() override { closed_ = true; }
    [[nodiscard]] bool closed() const { return closed_; }

private:
    bool closed_ = false;
};

}  // namespace brindova
