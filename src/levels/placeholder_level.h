#pragma once

#include <vector>

#include "levels/level_screen.h"

namespace brindova {

// A level whose rules are still to come: its room with the character waiting and the level kit at work
// as the level will use it. The category row pages; each category slides the room's panel of the same
// place in or out; an item sparkles; the photo button, the flash and the congratulations popup end
// the visit. In the salon the nails take polish.
class PlaceholderLevel : public LevelScreen {
public:
    explicit PlaceholderLevel(const ClipInit& init);

    static constexpr double kPanelSlideSeconds = 0.5;
    static constexpr double kPanelOutX = 820;

private:
    struct Panel {
        Clip* clip;
        double homeX;
    };
    void onCategory(PointerEvent& event);
    void onItem(PointerEvent& event);
    void slideIn(const Panel& panel);
    void slideOut(const Panel& panel);

    std::vector<Panel> panels_;
    int openPanel_ = -1;
};

}  // namespace brindova
