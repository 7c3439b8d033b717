#pragma once

#include <array>
#include <optional>

#include "components/panel_switch.h"
#include "components/voice_lines.h"
#include "levels/level_screen.h"

namespace brindova {

// The bride's gown level: eight categories (bodice, belt, skirt, hairstyle, tiara, necklace, gloves,
// bouquet), each opening its item column beside her; a tap on an item dresses her at once. After seven
// different categories the next category tap earns the photo, which ends the visit.
class Dressup : public LevelScreen {
public:
    Dressup(const ClipInit& init, LevelHost& host);

    struct Category {
        const char* panel;
        int items;
        void (Dressup::*pick)(PointerEvent&);
        const char* voiceLine;  // on the category's first pick of a visit
    };
    // cat_1 .. cat_8, in the order of the row.
    static const std::array<Category, 8> kCategories;

    static constexpr PanelSwitchSettings kPanelSwitch{.hideOthers = true, .countedEntries = 9, .photoAfter = 7};

    [[nodiscard]] PanelSwitch& panels() { return *panels_; }

    void onCategory(PointerEvent& event);
    void onTopClick(PointerEvent& event);
    void onBeltClick(PointerEvent& event);
    void onBottomClick(PointerEvent& event);
    void onHairClick(PointerEvent& event);
    void onTiaraClick(PointerEvent& event);
    void onColierClick(PointerEvent& event);
    void onManusiClick(PointerEvent& event);
    void onBuchetClick(PointerEvent& event);

private:
    // Shows item `n` of a wearable and marks the pick with a sparkle at `sparkleAt` and, the first time,
    // the category's voice line.
    Clip& wear(int category, Clip& clip, int n, const Clip& sparkleAt);
    void sparkle(const Clip& at);

    std::optional<PanelSwitch> panels_;
    VoiceLines voiceLines_;
    Clip& mcTop_;
    Clip& mcBottom_;
    Clip& mcBelt_;
    Clip& mcHair_;
    Clip& hairUnder_;
    Clip& mcTiara_;
    Clip& mcColier_;
    Clip& mcManusi_;
    Clip& mcBuchet_;
};

}  // namespace brindova
