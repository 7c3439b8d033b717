#pragma once

#include <vector>

#include "platform/services.h"

namespace brindova {

// What a screen of another shape than the canvas's shows beyond the canvas: full-screen art going on, and
// nothing else. An item that covers the whole canvas on the screen is full-screen art (a room's
// background, a prompt's dimming, the camera's flash); the graphics placed with it (at the same place, at
// the same opacity) that adjoin it from outside are its bleed, the strips that carry the scene beyond the
// canvas's edges. Where the screen goes
// on past all of them, their edge colours fill it: beside each piece the band out to the screen's edge
// along the piece's own span, each corner from the piece at that corner. The fills go in just beneath the
// art's first piece, so a piece covers its fill's inner edge where that edge falls between pixels. Any
// other item that lies wholly off the canvas is left out, as it is unseen on a screen of the canvas's shape.
// A screen the canvas covers keeps its list as it is.
void showBeyondCanvas(std::vector<DrawItem>& items, const Rect& canvas, Point screen);

}  // namespace brindova
