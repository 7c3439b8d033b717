#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "platform/geometry.h"

namespace brindova {

struct WindowOptions {
    int width = 450;
    int height = 720;
    bool fullscreen = false;
};

// The game's one window and its SDL_Renderer (accelerated where the machine has it, software otherwise).
// With SDL's offscreen video driver it runs with no display.
class SdlWindow {
public:
    // Throws std::runtime_error naming what SDL could not do. `opened` (may be empty) is told the window's
    // size in pixels once it is open, before its renderer starts: the longest wait of the game's start.
    explicit SdlWindow(const WindowOptions& options, const std::function<void(Point)>& opened = {});
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    [[nodiscard]] SDL_Window& window() const { return *window_; }
    [[nodiscard]] SDL_Renderer& renderer() const { return *renderer_; }
    [[nodiscard]] Uint32 id() const { return SDL_GetWindowID(window_); }
    // What the window shows, in pixels.
    [[nodiscard]] Point pixelSize() const;
    // Pixels per window coordinate, where the desktop scales windows up.
    [[nodiscard]] Point pixelsPerPoint() const;
    // Goes full screen on the display the window is on, or back to the window it was.
    void toggleFullScreen();

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace brindova
