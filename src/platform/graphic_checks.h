#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/services.h"

namespace brindova {

// The preparation of a backend whose graphics are ready once each is checked (the headless one, the
// browser, which draws a picture when a screen first shows it): one graphic after another, a few an
// advance, stopping at the first that cannot be read.
class GraphicChecks {
public:
    using Check = std::function<bool(const GraphicDef&)>;

    void start(const std::vector<const GraphicDef*>& graphics) {
        graphics_ = graphics;
        progress_ = Preparation{0, graphics.size(), nullptr};
    }
    // `perAdvance` graphics checked, all of them where it is 0 or `finish`.
    Preparation advance(std::size_t perAdvance, bool finish, const Check& readable) {
        const std::size_t end =
            finish || perAdvance == 0 ? graphics_.size() : std::min(graphics_.size(), progress_.ready + perAdvance);
        while (progress_.unreadable == nullptr && progress_.ready < end) {
            const GraphicDef* graphic = graphics_[progress_.ready];
            if (!readable(*graphic)) progress_.unreadable = graphic;
            else ++progress_.ready;
        }
        return progress_;
    }

private:
    std::vector<const GraphicDef*> graphics_;
    Preparation progress_;
};

}  // namespace brindova
