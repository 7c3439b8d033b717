#pragma once

#include <optional>

#include "levels/level_screen.h"
#include "levels/manicure/care_steps.h"
#include "levels/manicure/nail_polish.h"

namespace brindova {

// The manicure: three care steps on the bride's hand close up, then polish, patterns, glitter and
// accessories on the whole hand, nail by nail or all five at once, and the photo.
class Nail : public LevelScreen {
public:
    Nail(const ClipInit& init, LevelHost& host);

    [[nodiscard]] CareSteps& care() { return *care_; }
    [[nodiscard]] NailPolish& polish() { return *polish_; }
    // Whether the screen's per-tick update runs: from its building until it is left.
    [[nodiscard]] bool updating();

private:
    void onTick();
    void stopUpdate();

    std::optional<NailPolish> polish_;
    std::optional<CareSteps> care_;
};

}  // namespace brindova
