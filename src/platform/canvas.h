#pragma once

#include "platform/geometry.h"

namespace brindova {

// The design canvas that every screen is laid out on.
inline constexpr double kCanvasWidth = 800;
inline constexpr double kCanvasHeight = 1280;

// How the canvas is laid on a screen. Fit: one scale for both axes, the smaller of width / 800 and
// height / 1280, and centred, so circles stay round and faces keep their length; the screen beyond its
// edges shows the scene's bleed and soft fill. Stretch: the shorter side is the width and each axis is
// scaled on its own, anchored at the top-left. At the canvas's own aspect both give the same pixels.
enum class CanvasRule { Fit, Stretch };

// Where the canvas lies on a screen: screen = canvas * scale + offset.
struct CanvasFit {
    Point scale{1, 1};   // screen pixels per canvas unit
    Point offset{0, 0};  // where the canvas's top-left corner is, in screen pixels

    [[nodiscard]] Point toScreen(Point canvas) const { return {canvas.x * scale.x + offset.x, canvas.y * scale.y + offset.y}; }
    [[nodiscard]] Point toCanvas(Point screen) const {
        return {(screen.x - offset.x) / scale.x, (screen.y - offset.y) / scale.y};
    }
    // The canvas's rectangle in screen pixels.
    [[nodiscard]] Rect onScreen() const {
        return {offset.x, offset.y, offset.x + kCanvasWidth * scale.x, offset.y + kCanvasHeight * scale.y};
    }
    // Whether the canvas covers a screen of `size` whole (to half a pixel), so nothing past its edges shows.
    [[nodiscard]] bool fills(Point size) const {
        const Rect r = onScreen();
        return r.x0 <= 0.5 && r.y0 <= 0.5 && r.x1 >= size.x - 0.5 && r.y1 >= size.y - 0.5;
    }
};

CanvasFit fitCanvas(Point screenSize, CanvasRule rule);

}  // namespace brindova
