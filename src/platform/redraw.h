#pragma once

// What changed on the screen from one frame to the next, so only that is drawn again.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/services.h"

namespace brindova {

// One item of a frame as it was drawn: what decides its pixels, kept after the frame (a picture's version
// moves on in place, so it is noted here).
struct DrawnItem {
    const GraphicDef* graphic = nullptr;
    const Picture* picture = nullptr;
    const void* source = nullptr;
    std::shared_ptr<const Picture> ref;
    std::uint64_t version = 0;
    Rect box;
    Affine world;
    double alpha = 1;  // a masked clip's: that of its layer as a whole
    bool scaling = false;
    EdgeFill edge = EdgeFill::None;
    const void* maskedSource = nullptr;
    bool masked = false;
    std::vector<DrawnItem> content, mask;  // a masked clip's
};

std::vector<DrawnItem> snapshot(const std::vector<DrawItem>& items);

// The screen rectangles where `now` draws other pixels than `before` did: what came, went or moved,
// both where it was and where it is; the part of a picture its strokes touched.
std::vector<Rect> changedAreas(const std::vector<DrawnItem>& before, const std::vector<DrawItem>& now);

// Rectangles joined into at most `most` whole-pixel regions within the screen, each holding some of them;
// those that overlap or lie close become one.
std::vector<Rect> mergeAreas(std::vector<Rect> areas, Point screen, std::size_t most = 6);

}  // namespace brindova
