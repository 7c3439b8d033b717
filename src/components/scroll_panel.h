#pragma once

#include <array>

#include "platform/clip.h"

namespace brindova {

// What tells one item column from another: how far it may scroll, how far one move goes, how long a
// move takes, and k, the last step at which both arrows still show.
struct ScrollPanelKind {
    const char* className;
    int minim;
    double step;
    double moveTime;
    int k;
};

// Every item column of the levels, by the class name its artwork binds.
inline constexpr std::array<ScrollPanelKind, 16> kScrollPanels{{
    {.className = "i8nterfataruj_459", .minim = 1500, .step = 200, .moveTime = 0.25, .k = 7},
    {.className = "interfacebottom_650", .minim = 1220, .step = 200, .moveTime = 0.25, .k = 6},
    {.className = "interfacetop_673", .minim = 1070, .step = 200, .moveTime = 0.25, .k = 5},
    {.className = "interfatablush_411", .minim = 690, .step = 200, .moveTime = 0.5, .k = 3},
    {.className = "interfatabuchetdeflori_595", .minim = 240, .step = 240, .moveTime = 0.25, .k = 0},
    {.className = "interfatacoliere_612", .minim = 550, .step = 200, .moveTime = 0.25, .k = 2},
    {.className = "interfataculoripleoape_423", .minim = 1260, .step = 200, .moveTime = 0.5, .k = 6},
    {.className = "interfatafreze_636", .minim = 1090, .step = 240, .moveTime = 0.25, .k = 4},
    {.className = "interfatamanusi_602", .minim = 490, .step = 220, .moveTime = 0.25, .k = 2},
    {.className = "interfatapantaloni_800", .minim = 600, .step = 250, .moveTime = 0.25, .k = 2},
    {.className = "interfatapelerina_792", .minim = 890, .step = 400, .moveTime = 0.25, .k = 2},
    {.className = "interfatasabie_774", .minim = 1460, .step = 400, .moveTime = 0.4, .k = 3},
    {.className = "interfatasacouri_808", .minim = 350, .step = 220, .moveTime = 0.25, .k = 1},
    {.className = "interfataspranceneculori_401", .minim = 200, .step = 220, .moveTime = 0.5, .k = 0},
    {.className = "interfatatiara_626", .minim = 280, .step = 280, .moveTime = 0.25, .k = 0},
    {.className = "interftaarimelculori_440", .minim = 730, .step = 200, .moveTime = 0.5, .k = 3},
}};

// The column of item buttons beside the character: `holder` moves up and down a step at a time, by the
// two arrows and by vertical swipes that start on the column. The screen wires the items itself.
// The column never rests above `max` nor below -`minim`; a move aimed past a bound ends at it, held
// there by a clamp that runs every tick from the move until the column rests again.
class ScrollPanel : public Clip {
public:
    ScrollPanel(const ClipInit& init, const ScrollPanelKind& kind);

    // Binds every member of kScrollPanels to its class name.
    static void registerAll(ClassRegistry& classes);

    static constexpr int kMax = 75;
    static constexpr int kLastArrowStep = 9;

    [[nodiscard]] const ScrollPanelKind& kind() const { return kind_; }
    [[nodiscard]] Clip& holder() const { return holder_; }

    int steps = 0;  // downward moves minus upward moves; never clamped
    int minim;
    int max = kMax;

    void onArrowUp();
    void onArrowDown();
    void onSwipe(PointerEvent& event);
    // Shows the arrows that belong to `steps` (the arrows follow the count, not the column).
    void checkSteps();
    // The per-tick clamp; it stops itself once the column rests inside its bounds.
    void checkLSCPosition();

private:
    void move(double by, int count);

    const ScrollPanelKind& kind_;
    Clip& holder_;
    Clip& arrowUp_;
    Clip& arrowDown_;
};

}  // namespace brindova
