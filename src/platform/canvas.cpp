#include "platform/canvas.h"

#include <algorithm>
#include <cmath>

namespace brindova {

CanvasFit fitCanvas(Point screenSize, CanvasRule rule) {
    if (rule == CanvasRule::Stretch) {
        const double w = std::min(screenSize.x, screenSize.y);
        const double h = std::max(screenSize.x, screenSize.y);
        return {{w / kCanvasWidth, h / kCanvasHeight}, {0, 0}};
    }
    const double s = std::min(screenSize.x / kCanvasWidth, screenSize.y / kCanvasHeight);
    // On whole pixels, so the canvas's edges and its art stay as sharp as at the top-left.
    return {{s, s}, {std::round((screenSize.x - kCanvasWidth * s) / 2), std::round((screenSize.y - kCanvasHeight * s) / 2)}};
}

}  // namespace brindova
