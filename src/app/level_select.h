#pragma once

#include <array>
#include <optional>

#include "platform/clip.h"
#include "platform/events.h"

namespace brindova {

// The hub: one animated button per level, the maker's other apps, the sound button and the
// promotion button with its popup. Built afresh on every arrival, which also writes the saved state.
class LevelSelect : public Clip {
public:
    explicit LevelSelect(const ClipInit& init);

    struct LevelButton {
        const char* instance;
        int startFrame;  // where the tap animation begins
        int openFrame;   // the level opens once the button has played this far
        const char* label;
    };
    static constexpr std::array<LevelButton, 5> kButtons{{
        {.instance = "btnFacial", .startFrame = 61, .openFrame = 108, .label = "Facial"},
        {.instance = "btnMakeup", .startFrame = 67, .openFrame = 108, .label = "Makeup"},
        {.instance = "btnNails", .startFrame = 61, .openFrame = 107, .label = "Nail"},
        {.instance = "btnDressup", .startFrame = 61, .openFrame = 107, .label = "Dressup"},
        {.instance = "btnWedding", .startFrame = 61, .openFrame = 107, .label = "Wedding"},
    }};

    // How long a level may wait, once its button has played, for its pictures to be made ahead.
    static constexpr int kMostTicksHeld = 30;

    // The sparkle on this screen: exactly at the point, with "Sparkle".
    void endStepAnimation(double x, double y);

private:
    void setUpPromotion();
    void onLevelButton(PointerEvent& event);
    void handleMoreApps();
    void onPromoButton();
    void onPromoLink();
    void onPromoClose();

    std::array<std::optional<HandlerKey>, kButtons.size()> watches_;
};

}  // namespace brindova
