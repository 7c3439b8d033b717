#pragma once

#include <array>
#include <optional>
#include <string>

#include "components/panel_switch.h"
#include "levels/level_screen.h"

namespace brindova {

// The groom's dressing room: jacket, trousers, shoes, cape, crown and sword, each category with its
// panel of items sliding in beside him; a tap on an item puts it on him at once, and the photo comes
// once five categories have been opened.
class Wedding : public LevelScreen {
public:
    Wedding(const ClipInit& init, LevelHost& host);

    struct Category {
        const char* panel;
        int items;
        void (Wedding::*pick)(PointerEvent&);
        const char* wearable;  // the clip whose frame N is item N
    };
    // cat_1 .. cat_6, in the order of the row.
    static const std::array<Category, 6> kCategories;
    // The capes with a front over the jacket, and the frame of pelerinaOverMC each shows.
    static constexpr std::array<std::pair<int, int>, 3> kCapeFronts{{{3, 1}, {5, 2}, {6, 3}}};
    static constexpr const char* kHomePanel = "mcPanelCoroane";

    [[nodiscard]] PanelSwitch& panels() { return *panels_; }

    // The picks, item N of each category's panel.
    void onSacouClick(PointerEvent& event);
    void onPantsClick(PointerEvent& event);
    void onPapuciClick(PointerEvent& event);
    void onPelerinaClick(PointerEvent& event);
    void onCoroanaClick(PointerEvent& event);
    void onSwordClick(PointerEvent& event);

private:
    void onCat(PointerEvent& event);
    // Item N on the groom, with a sparkle where it sits.
    Clip& wear(const char* wearable, int item);

    std::optional<PanelSwitch> panels_;
};

}  // namespace brindova
