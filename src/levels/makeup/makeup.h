#pragma once

#include <array>
#include <optional>
#include <string>

#include "components/panel_switch.h"
#include "components/voice_lines.h"
#include "levels/level_screen.h"

namespace brindova {

// The makeup table: eight categories of makeup on the bride's face, each with its panel of items, a
// cleanser that takes off the makeup of the category opened last, and the photo once seven
// categories have been opened.
class Makeup : public LevelScreen {
public:
    Makeup(const ClipInit& init, LevelHost& host);

    static constexpr int kBrowShapes = 5;
    static constexpr int kMascaraStyles = 5;
    static constexpr const char* kFirstPanel = "mcPanelModelSparence";

    [[nodiscard]] PanelSwitch& panels() { return *panels_; }

    // The picks, item K of each category's panel.
    void onEyebrowShapeClick(PointerEvent& event);
    void onEyebrowColourClick(PointerEvent& event);
    void onIrisClick(PointerEvent& event);
    void onEyeshadowClick(PointerEvent& event);
    void onMascaraStyleClick(PointerEvent& event);
    void onMascaraColourClick(PointerEvent& event);
    void onBlushClick(PointerEvent& event);
    void onLipstickClick(PointerEvent& event);
    // The cleanser: the makeup of the category opened last comes off.
    void onDemachiant();

private:
    struct Category {
        const char* panel;
        int items;
        void (Makeup::*pick)(PointerEvent&);
        const char* sparkleAt;
    };
    static const std::array<Category, 8> kCategories;

    void onCat(PointerEvent& event);
    void setStartFace();
    void startBrows();
    void eachBrow(const std::function<void(Clip&)>& fn);
    void eachMascara(const std::function<void(Clip&)>& fn);
    // The sparkle at the clip the category names, then its voice line the first time.
    void picked(int category);

    std::optional<PanelSwitch> panels_;
    VoiceLines voices_{{"ILikeTheLook", "AColour", "ILoveIt", "BColour", "ILoveShape", "StyleOfTheSeason", "Wow", "Nice"}};
};

}  // namespace brindova
