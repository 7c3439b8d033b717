#pragma once

#include "platform/desktop/window.h"
#include "platform/services.h"

namespace brindova {

// The application as the game sees it: closing ends the main loop; the full-screen size is the window's
// in a window, the display's with --fullscreen.
class DesktopApp : public AppHost {
public:
    DesktopApp(const SdlWindow& window, bool fullscreen) : window_(window), fullscreen_(fullscreen) {}
    void close() override { closed_ = true; }
    [[nodiscard]] Point fullScreenSize() const override {
        return fullscreen_ ? window_.displaySize() : window_.pixelSize();
    }
    [[nodiscard]] bool closed() const { return closed_; }

private:
    const SdlWindow& window_;
    bool fullscreen_;
    bool closed_ = false;
};

}  // namespace brindova
